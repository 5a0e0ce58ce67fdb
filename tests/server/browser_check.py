#!/usr/bin/env python3
"""browser_check.py URL NAME GOOD_FILE CHEAT_FILE SHOT_DIR -- the score server's page in a real browser
(Debian's chromium, headless, driven through chromium-driver): the logo shows, the form submits a
recording without any script and the verdict and the new row show; a refused one shows its reason; on a
phone's width the page does not scroll sideways. Screenshots of both widths go to SHOT_DIR. Exits 1 on
a failure. Every wait is bounded."""
import sys

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.support import expected_conditions
from selenium.webdriver.support.ui import WebDriverWait

url, name, good, cheat, shots = sys.argv[1:6]
failures = []


def check(what, ok, detail=""):
    print(("ok    " if ok else "FAIL  ") + what + (": " + detail if detail else ""))
    if not ok:
        failures.append(what)


def submit(browser, player, recording):
    browser.get(url)
    browser.find_element(By.NAME, "name").send_keys(player)
    browser.find_element(By.NAME, "replay").send_keys(recording)
    browser.find_element(By.CSS_SELECTOR, "button[type=submit]").click()
    return WebDriverWait(browser, 180).until(expected_conditions.presence_of_element_located((By.CSS_SELECTOR, ".verdict")))


options = webdriver.ChromeOptions()
for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage", "--window-size=1280,900"):
    options.add_argument(argument)
options.binary_location = "/usr/bin/chromium"
browser = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
browser.set_page_load_timeout(180)
try:
    browser.get(url)
    check("the page's title", "Hall of fame" in browser.title, browser.title)
    logo = browser.find_element(By.CSS_SELECTOR, "header img")
    check("the logo shows", browser.execute_script("return arguments[0].naturalWidth", logo) == 320)

    verdict = submit(browser, name, good)
    check("the form stores the game", "verdict stored" in verdict.get_attribute("class") and name in verdict.text,
          verdict.text)
    rows = [r.text for r in browser.find_elements(By.CSS_SELECTOR, "tbody tr")]
    check("the new row is in the table", any(name in row for row in rows), repr(rows))
    link = browser.find_element(By.CSS_SELECTOR, "tbody tr a").get_attribute("href")
    check("the row links its recording", "/api/v1/scores/" in link and link.endswith("/replay"), link)
    browser.save_screenshot(shots + "/page-desktop.png")

    verdict = submit(browser, "Cheater", cheat)
    check("a refused game shows its reason", "verdict refused" in verdict.get_attribute("class") and "-cheat" in verdict.text,
          verdict.text)

    browser.set_window_size(390, 844)
    browser.get(url)
    wide = browser.execute_script("return document.documentElement.scrollWidth - document.documentElement.clientWidth")
    check("on a phone the page does not scroll sideways", wide <= 0, f"{wide} pixels too wide")
    browser.save_screenshot(shots + "/page-phone.png")
finally:
    browser.quit()
sys.exit(1 if failures else 0)
