#!/usr/bin/env python3
"""video_browser_check.py URL ID SHOT_DIR -- a video of the hall of fame in a real browser (Debian's
chromium, headless, driven through chromium-driver): on the page at URL the row of score ID has a "Watch"
link; clicked, it opens the view whose <video> element plays the video by itself (the page has no script;
chromium is started with no need of a gesture for sound, as a visitor's click allows), its currentTime
advances, a frame of the game shows (lit pixels of the game's colours, not a black box), and a seek far into
the video plays on from there. Screenshots of the view go to SHOT_DIR (watch-page.png, watch-video.png).

Exits 1 on a failure. Every wait is bounded."""
import sys
import time

from selenium.webdriver.common.by import By
from selenium.webdriver.support import expected_conditions
from selenium.webdriver.support.ui import WebDriverWait

from browser_support import check, failures, start_browser


def wait_for(what, condition, seconds=60):
    """Polls condition until it is true or seconds have passed; whether it came."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if condition():
            return True
        time.sleep(0.1)
    check(what, False, f"not within {seconds} s")
    return False


# The share of the frame shown, drawn into a canvas, that is not black, and its lit pixels' colours.
FRAME_PIXELS = """
const video = arguments[0];
const canvas = document.createElement('canvas');
canvas.width = video.videoWidth; canvas.height = video.videoHeight;
const context = canvas.getContext('2d');
context.drawImage(video, 0, 0);
const data = context.getImageData(0, 0, canvas.width, canvas.height).data;
let lit = 0; const colours = new Set();
for (let i = 0; i < data.length; i += 4) {
  if (data[i] + data[i + 1] + data[i + 2] > 48) { lit++; colours.add((data[i] >> 4) * 256 + (data[i + 1] >> 4) * 16 + (data[i + 2] >> 4)); }
}
return [lit / (canvas.width * canvas.height), colours.size];
"""


def main(url, score_id, shots):
    browser = start_browser(1280, 1000, "--autoplay-policy=no-user-gesture-required")
    try:
        browser.get(url)
        check("the page has no script", browser.execute_script("return document.scripts.length") == 0)
        links = browser.find_elements(By.CSS_SELECTOR, f"a.watch[href*='watch={score_id}#']")
        check("the row has a Watch link", len(links) >= 1, str(len(links)))
        if not links:
            return
        link = next((a for a in links if a.is_displayed()), links[0])
        link.click()
        video = WebDriverWait(browser, 60).until(expected_conditions.presence_of_element_located((By.CSS_SELECTOR, "section.watch video")))
        check("the view is the page's", f"watch={score_id}" in browser.current_url, browser.current_url)
        check("the view has no script either", browser.execute_script("return document.scripts.length") == 0)
        src = video.get_attribute("src")
        check("the video is the score's", src.endswith(f"/api/v1/scores/{score_id}/video"), src)
        current = lambda: browser.execute_script("return arguments[0].currentTime", video)
        if not wait_for("the video starts playing by itself", lambda: current() > 0.2):
            return
        first = current()
        wait_for("its currentTime advances", lambda: current() > first + 1.0)
        check("it is not paused", not browser.execute_script("return arguments[0].paused", video))
        size = browser.execute_script("return [arguments[0].videoWidth, arguments[0].videoHeight]", video)
        check("the video has the game's size", size == [640, 480], str(size))
        wait_for("the game has played two seconds", lambda: current() > 2.0)
        lit, colours = browser.execute_script(FRAME_PIXELS, video)
        check("a frame of the game shows (lit pixels, many colours)", lit > 0.02 and colours > 20,
              f"{lit:.3f} of the pixels lit, {colours} colours")
        browser.save_screenshot(shots + "/watch-page.png")
        video.screenshot(shots + "/watch-video.png")
        duration = browser.execute_script("return arguments[0].duration", video)
        check("the video is as long as the game and its end", 6 < duration < 30, str(duration))
        browser.execute_script("arguments[0].currentTime = arguments[1]", video, duration - 2)
        wait_for("a seek near the end plays on from there", lambda: current() > duration - 2 and
                 browser.execute_script("return arguments[0].readyState", video) >= 2)
    finally:
        browser.quit()


main(*sys.argv[1:4])
sys.exit(1 if failures else 0)
