#!/usr/bin/env python3
"""daily_browser_check.py URL NAME TODAYS_FILE TODAY YESTERDAY SHOT_DIR -- the score server's daily table in
a real browser (Debian's chromium, headless, driven through chromium-driver): the page shows today's daily
table first, with the time until the next daily game and links to the last seven days; today's daily game
submitted through the form enters it; yesterday's link shows yesterday's table; on a phone's width the page
does not scroll sideways. Screenshots go to SHOT_DIR. Exits 1 on a failure. Every wait is bounded."""
import sys

from selenium.webdriver.common.by import By
from selenium.webdriver.support import expected_conditions
from selenium.webdriver.support.ui import WebDriverWait

from browser_support import check, failures, start_browser

url, name, todays, today, yesterday, shots = sys.argv[1:7]


def daily_section(browser):
    return browser.find_element(By.CSS_SELECTOR, "section.daily")


browser = start_browser(1280, 1000)
try:
    browser.get(url)
    sections = browser.find_elements(By.CSS_SELECTOR, "main > section")
    check("the daily table comes first", bool(sections) and "daily" in (sections[0].get_attribute("class") or ""))
    daily = daily_section(browser)
    heading = daily.find_element(By.TAG_NAME, "h2").text
    check("it is today's at 640 x 480", heading == "Daily game of " + today + " at 640 \u00d7 480", heading)
    lead = daily.find_element(By.CSS_SELECTOR, "p.lead").text
    check("it tells when the next daily game begins", "The next daily game begins in " in lead, lead)
    links = [a.get_attribute("href") for a in daily.find_elements(By.CSS_SELECTOR, "nav.days a")]
    check("it links the last seven days", len(links) == 7 and links[0].endswith("/?date=" + today), repr(links))

    browser.find_element(By.NAME, "name").send_keys(name)
    browser.find_element(By.NAME, "replay").send_keys(todays)
    browser.find_element(By.CSS_SELECTOR, "button[type=submit]").click()
    verdict = WebDriverWait(browser, 180).until(expected_conditions.presence_of_element_located((By.CSS_SELECTOR, ".verdict")))
    check("the form stores today's daily game in its table",
          "verdict stored" in verdict.get_attribute("class") and "in the daily game of " + today in verdict.text, verdict.text)
    rows = [r.text for r in daily_section(browser).find_elements(By.CSS_SELECTOR, "tbody tr")]
    check("the new row is in today's daily table", any(name in row for row in rows), repr(rows))
    alltime = [r.text for s in browser.find_elements(By.CSS_SELECTOR, "main > section:not(.daily)")
               for r in s.find_elements(By.CSS_SELECTOR, "tbody tr")]
    check("and in no all-time table", not any(name in row for row in alltime), repr(alltime))
    browser.get(url)
    browser.save_screenshot(shots + "/daily-today.png")

    daily_section(browser).find_element(By.CSS_SELECTOR, "nav.days a[href$='date=" + yesterday + "']").click()
    WebDriverWait(browser, 60).until(lambda b: "Daily game of " + yesterday in daily_section(b).text)
    daily = daily_section(browser)
    current = daily.find_element(By.CSS_SELECTOR, "nav.days a[aria-current=page]").text
    check("yesterday's link shows yesterday's table, marked", current == yesterday, current)
    rows = [r.text for r in daily.find_elements(By.CSS_SELECTOR, "tbody tr")]
    check("yesterday's table holds yesterday's game", len(rows) == 1, repr(rows))
    browser.save_screenshot(shots + "/daily-yesterday.png")

    browser.set_window_size(390, 844)
    browser.get(url)
    wide = browser.execute_script("return document.documentElement.scrollWidth - document.documentElement.clientWidth")
    check("on a phone the page does not scroll sideways", wide <= 0, f"{wide} pixels too wide")
    browser.save_screenshot(shots + "/daily-phone.png")
finally:
    browser.quit()
sys.exit(1 if failures else 0)
