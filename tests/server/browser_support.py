"""browser_support.py -- what the page's browser checks share: a check that prints its verdict and keeps the
failures, and Debian's chromium started headless through chromium-driver with bounded page loads."""
from selenium import webdriver
from selenium.webdriver.chrome.service import Service

failures = []


def check(what, ok, detail=""):
    print(("ok    " if ok else "FAIL  ") + what + (": " + detail if detail else ""))
    if not ok:
        failures.append(what)


def start_browser(width=1280, height=900, *more):
    """A headless chromium of that window size; more: further switches (e.g. the autoplay policy)."""
    options = webdriver.ChromeOptions()
    for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                     "--window-size=%d,%d" % (width, height)) + more:
        options.add_argument(argument)
    options.binary_location = "/usr/bin/chromium"
    browser = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    browser.set_page_load_timeout(180)
    return browser
