#!/usr/bin/env python3
"""browser_check.py URL NAME GOOD_FILE CHEAT_FILE SHOT_DIR -- the score server's page in a real browser
(Debian's chromium, headless, driven through chromium-driver): the logo shows, the form submits a
recording without any script, the browser lands on the page (Post/Redirect/Get) with the verdict and the
new row, and a reload sends nothing again; a refused one shows its reason and keeps the name typed; the
page says where the recordings are; on a phone's widths neither the page nor a table scrolls sideways.
Screenshots go to SHOT_DIR.

browser_check.py --unavailable URL SHOT_DIR -- the page while the database cannot be reached: it says the
hall of fame is unavailable for now, and never "No scores yet".

Exits 1 on a failure. Every wait is bounded."""
import sys

from selenium.webdriver.common.by import By
from selenium.webdriver.support import expected_conditions
from selenium.webdriver.support.ui import WebDriverWait

from browser_support import check, failures, start_browser

PHONES = ((390, 1500, "page-phone"), (320, 1500, "page-phone-narrow"))  # tall enough to show the table


def submit(browser, url, player, recording):
    browser.get(url)
    browser.find_element(By.NAME, "name").send_keys(player)
    browser.find_element(By.NAME, "replay").send_keys(recording)
    browser.find_element(By.CSS_SELECTOR, "button[type=submit]").click()
    return WebDriverWait(browser, 180).until(expected_conditions.presence_of_element_located((By.CSS_SELECTOR, ".verdict")))


def navigation_type(browser):
    return browser.execute_script("return performance.getEntriesByType('navigation')[0].type")


def rows_named(browser, player):
    return sum(1 for cell in browser.find_elements(By.CSS_SELECTOR, "tbody td.name") if cell.text.startswith(player))


def sideways(browser):
    """How many pixels the page, or the widest table, is wider than its room."""
    return browser.execute_script(
        "const page = document.documentElement.scrollWidth - document.documentElement.clientWidth;"
        "const tables = [...document.querySelectorAll('table')].map(t => t.scrollWidth - t.parentElement.clientWidth);"
        "return Math.max(page, ...tables);")


def check_page(url, name, good, cheat, shots):
    browser = start_browser()
    try:
        browser.get(url)
        check("the page's title", "Hall of fame" in browser.title, browser.title)
        logo = browser.find_element(By.CSS_SELECTOR, "header img")
        check("the logo shows", browser.execute_script("return arguments[0].naturalWidth", logo) == 320)
        text = browser.find_element(By.TAG_NAME, "body").text
        check("the page says where the installed game keeps its recordings",
              "~/.local/share/vexmoor/replays/last.vxr" in text)
        check("the page says where a build from source keeps them", "replays/ in the folder you started it from" in text)

        verdict = submit(browser, url, name, good)
        check("the form stores the game", "verdict stored" in verdict.get_attribute("class") and name in verdict.text,
              verdict.text)
        check("the browser lands on the page by a GET", browser.current_url.rstrip("/") == url.rstrip("/")
              and navigation_type(browser) == "navigate", browser.current_url + " " + navigation_type(browser))
        check("the new row is in the table", rows_named(browser, name) == 1, str(rows_named(browser, name)))
        link = browser.find_element(By.CSS_SELECTOR, "tbody tr td.wide a").get_attribute("href")
        check("the row links its recording", "/api/v1/scores/" in link and link.endswith("/replay"), link)
        browser.save_screenshot(shots + "/page-desktop.png")
        browser.refresh()
        WebDriverWait(browser, 60).until(expected_conditions.presence_of_element_located((By.CSS_SELECTOR, "tbody")))
        check("a reload sends nothing again", rows_named(browser, name) == 1 and navigation_type(browser) == "reload",
              f"{rows_named(browser, name)} rows, {navigation_type(browser)}")
        check("a reload shows the verdict no more", not browser.find_elements(By.CSS_SELECTOR, ".verdict"))

        verdict = submit(browser, url, "Cheater", cheat)
        check("a refused game shows its reason", "verdict refused" in verdict.get_attribute("class") and "-cheat" in verdict.text,
              verdict.text)
        typed = browser.find_element(By.NAME, "name").get_attribute("value")
        check("a refused submission keeps the name typed", typed == "Cheater", repr(typed))
        browser.save_screenshot(shots + "/page-refused.png")

        for width, height, shot in PHONES:
            browser.set_window_size(width, height)
            browser.get(url)
            wide = sideways(browser)
            check(f"at {width} pixels neither the page nor a table scrolls sideways", wide <= 0, f"{wide} pixels too wide")
            folded = browser.find_element(By.CSS_SELECTOR, "tbody td.name .folded")
            check(f"at {width} pixels the play time, date and recording fold under the name",
                  folded.is_displayed() and ".vxr" in folded.text, folded.text)
            browser.save_screenshot(f"{shots}/{shot}.png")
    finally:
        browser.quit()


def check_unavailable(url, shots):
    browser = start_browser()
    try:
        browser.get(url)
        text = browser.find_element(By.TAG_NAME, "body").text
        check("the page says the hall of fame is unavailable for now", "The hall of fame is unavailable for now" in text, text)
        check("the page does not say there are no scores", "No scores yet" not in text)
        browser.set_window_size(390, 844)
        browser.get(url)
        browser.save_screenshot(shots + "/page-unavailable.png")
    finally:
        browser.quit()


if sys.argv[1] == "--unavailable":
    check_unavailable(sys.argv[2], sys.argv[3])
else:
    check_page(*sys.argv[1:6])
sys.exit(1 if failures else 0)
