#!/usr/bin/python3
"""Times steps in a web report opened in headless Chromium: each step is the page's own handler,
run synchronously, with the layout it causes; browser time from performance.now().

usage: web_report_steps.py PAGE.html [SEARCH_TEXT]
Run by kestrune_web_report_bench; needs Debian's chromium, chromium-driver and python3-selenium.
"""

import statistics
import sys

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

STEP = """
const [target, type, init] = arguments;
const t = performance.now();
document.querySelector(target).dispatchEvent(new (type === 'click' ? MouseEvent : KeyboardEvent)(type,
    Object.assign({bubbles: true}, init)));
document.body.offsetHeight;  // the layout the step causes
return performance.now() - t;
"""


def main():
    page = sys.argv[1]
    search = sys.argv[2] if len(sys.argv) > 2 else "Proc1"
    options = webdriver.ChromeOptions()
    for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                     "--window-size=1200,800"):
        options.add_argument(argument)
    browser = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    try:
        timings = {}

        def record(name, ms):
            timings.setdefault(name, []).append(ms)

        for _ in range(3):
            browser.get("about:blank")
            browser.get("file://" + page)
            record("first screen drawn (from navigation)",
                   float(browser.execute_script("return document.body.dataset.firstScreenMs")))
            rows = browser.execute_script("return window.kestrune.rows()")
            # The File folder's first member: open it, open its first procedure's call tree.
            folder = next(i for i, r in enumerate(rows) if r[0] == 1 and r[1] == "ファイル")
            browser.execute_script("document.getElementById('tree').scrollTop = arguments[0] * 20", folder)
            browser.execute_script("return new Promise(r => requestAnimationFrame(() => r()))")
            click = "#tree .r[data-row='%d'] .tx" % (folder + 1)
            browser.execute_script("document.querySelector(arguments[0]).click()", click)
            record("open a member (Right arrow)", browser.execute_script(STEP, "#tree", "keydown", {"key": "ArrowRight"}))
            record("down to its first procedure", browser.execute_script(STEP, "#tree", "keydown", {"key": "ArrowDown"}))
            record("open its call tree (Right arrow)",
                   browser.execute_script(STEP, "#tree", "keydown", {"key": "ArrowRight"}))
            record("* on the procedure (its whole call tree)",
                   browser.execute_script(STEP, "#tree", "keydown", {"key": "*"}))
            browser.execute_script("document.getElementById('tree').scrollTop = 0")
            browser.execute_script("return new Promise(r => requestAnimationFrame(() => r()))")
            browser.execute_script("document.querySelector('#tree .r[data-row=\"0\"] .tx').click()")
            record("* on the project (to the 20,000-row limit)",
                   browser.execute_script(STEP, "#tree", "keydown", {"key": "*"}))
            record("scroll to the middle of the rows", browser.execute_script(
                "const t = performance.now(); const b = document.getElementById('tree');"
                "b.scrollTop = b.scrollHeight / 2; b.dispatchEvent(new Event('scroll'));"
                "return new Promise(r => requestAnimationFrame(() => { document.body.offsetHeight;"
                "r(performance.now() - t); }))"))
            browser.execute_script("document.getElementById('q').value = arguments[0]", search)
            record("search, first hit (whole tree walked and counted)",
                   browser.execute_script(STEP, "#q", "keydown", {"key": "Enter"}))
            record("search, next hit", browser.execute_script(STEP, "#q", "keydown", {"key": "Enter"}))
            count = browser.execute_script("return document.getElementById('count').textContent")
            browser.execute_script("document.getElementById('tabList').click()")
            record("list: sort every procedure by 呼出元",
                   browser.execute_script(STEP, "#listHead span:nth-child(7)", "click", {}))
            browser.execute_script("return new Promise(r => requestAnimationFrame(() => r()))")
            record("list: jump to the tree",
                   browser.execute_script(STEP, "#listBody .lrow:not([hidden])", "click", {}))
        print("search for %r: %s" % (search, count))
        for name, values in timings.items():
            print("  %-52s median %7.1f ms, worst %7.1f ms" % (name, statistics.median(values), max(values)))
    finally:
        browser.quit()


if __name__ == "__main__":
    main()
