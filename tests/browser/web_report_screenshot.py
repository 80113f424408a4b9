#!/usr/bin/python3
"""Takes docs/web-report.png: the demo's web report in headless Chromium, the call tree of
frmMain.Form_Load open, "modutil" typed in the search field (its hits marked).

usage: web_report_screenshot.py KESTRUNE_REPORT SAMPLES_DIR OUTPUT.png
"""

import os
import subprocess
import sys
import tempfile

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

report, samples, output = sys.argv[1:4]
with tempfile.TemporaryDirectory() as folder:
    page = os.path.join(folder, "Demo.html")
    subprocess.run([report, "--web", page, os.path.join(samples, "Demo", "Demo.vbp")], check=True,
                   env=dict(os.environ, SOURCE_DATE_EPOCH="1700000000"))
    options = webdriver.ChromeOptions()
    for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--window-size=1100,760",
                     "--hide-scrollbars", "--lang=ja"):
        options.add_argument(argument)
    browser = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    try:
        browser.get("file://" + page + "#frmMain.Form_Load~1")
        # Opens the selected call's own calls, then searches.
        tree = browser.find_element("id", "tree")
        tree.send_keys("\ue014")
        field = browser.find_element("id", "q")
        field.send_keys("modutil")
        browser.execute_script("return new Promise(r => setTimeout(r, 500))")
        browser.save_screenshot(output)
    finally:
        browser.quit()
