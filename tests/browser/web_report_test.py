#!/usr/bin/python3
"""The web report and the assessment page in a real browser: Debian's headless Chromium driven by Selenium.

usage: web_report_test.py KESTRUNE_REPORT SAMPLES_DIR

Without chromium, chromium-driver or python3-selenium the test says so and is skipped (exit 77),
except under CI (CI=true), where that is a failure.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

SKIP = 77
REPORT = sys.argv[1] if len(sys.argv) > 1 else ""
SAMPLES = sys.argv[2] if len(sys.argv) > 2 else ""
DEMO = os.path.join(SAMPLES, "Demo", "Demo.vbp")
CHROMEDRIVER = shutil.which("chromedriver") or "/usr/bin/chromedriver"
CHROMIUM = shutil.which("chromium") or "/usr/bin/chromium"


def missing():
    """What this machine lacks to run the test; empty when nothing."""
    lacks = []
    try:
        import selenium  # noqa: F401
    except ImportError:
        lacks.append("python3-selenium")
    if not os.path.exists(CHROMIUM):
        lacks.append("chromium")
    if not os.path.exists(CHROMEDRIVER):
        lacks.append("chromium-driver")
    return lacks


def run_report(*arguments):
    """Runs kestrune-report; its standard output."""
    env = dict(os.environ, SOURCE_DATE_EPOCH="1700000000")
    done = subprocess.run([REPORT, *arguments], capture_output=True, env=env, check=False)
    if done.returncode != 0:
        raise AssertionError("kestrune-report %s: %d\n%s" % (arguments, done.returncode, done.stderr.decode()))
    return done.stdout.decode("utf-8")


def text_report_lines(path):
    """The outlines of a text report written in UTF-8, each project's between its two rules: (level
    counted from 0, text) per line."""
    with open(path, encoding="utf-8", newline="") as f:
        lines = f.read().split("\r\n")
    out, inside = [], False
    for line in lines:
        if line == "-" * 80:
            inside = not inside
        elif inside:
            m = re.match(r"^(\.+) (.*)$", line)
            out.append([len(m.group(1)) - 1, m.group(2)])
    return out


class WebReport(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        from selenium import webdriver
        from selenium.webdriver.chrome.service import Service

        cls.folder = tempfile.mkdtemp(prefix="kestrune-web-")
        options = webdriver.ChromeOptions()
        options.binary_location = CHROMIUM
        for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                         "--window-size=1200,800", "--lang=ja"):
            options.add_argument(argument)
        cls.browser = webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)
        cls.browser.set_page_load_timeout(30)
        # The sample as the text rule reads its calls: its trees show "[member]" after every bare name.
        cls.demo = cls.write("demo.html", DEMO, "--calls", "text")

    @classmethod
    def tearDownClass(cls):
        cls.browser.quit()
        shutil.rmtree(cls.folder, ignore_errors=True)

    @classmethod
    def write(cls, name, project, *options):
        page = os.path.join(cls.folder, name)
        run_report("--web", page, *options, project)
        return page

    def open(self, page, fragment=""):
        # A fragment alone would not load the page again: a blank page in between.
        self.browser.get("about:blank")
        self.browser.get("file://" + page + fragment)
        self.assertEqual(self.js("return document.body.dataset.ready"), "1")

    def js(self, script, *arguments):
        return self.browser.execute_script(script, *arguments)

    def rows(self):
        return self.js("return window.kestrune.rows()")

    def selected_text(self):
        return self.js("const r = document.querySelector('#tree .r.sel .tx'); return r && r.textContent")

    def row_element(self, text):
        """The first drawn row whose text is text, scrolled into view."""
        return self.row_at([r[1] for r in self.rows()].index(text))

    def row_at(self, index):
        """The drawn row of that index, scrolled into view."""
        self.js("const t = document.getElementById('tree'); t.scrollTop = arguments[0] * 20 - 100;", index)
        self.js("return new Promise(r => requestAnimationFrame(() => r()))")
        return self.browser.find_element("css selector", "#tree .r[data-row='%d']:not([hidden])" % index)

    def key(self, keys):
        from selenium.webdriver.common.action_chains import ActionChains
        ActionChains(self.browser).send_keys(keys).perform()

    def expand_everything(self):
        # Last project first: opening one moves the rows below it.
        for index in reversed([i for i, r in enumerate(self.rows()) if r[0] == 0]):
            self.row_at(index).click()
            self.key("*")

    def test_header_colours_icons_and_footer(self):
        self.open(self.demo)
        heads = self.browser.find_element("id", "heads").text
        for fact in ("ファイル名", "Demo.vbp", "パス", os.path.dirname(os.path.abspath(DEMO)), "更新日時",
                     "表示:", "定数 API 定義型 列挙型 変数", "種類:", "呼出"):
            self.assertIn(fact, heads)
        self.assertIn('Created By "', self.browser.find_element("id", "foot").text)
        self.assertIn("2023/11/14", self.browser.find_element("id", "foot").text)
        # The report's four colours: project, folders, items, and the page below them.
        colours = {}
        for row in self.browser.find_elements("css selector", "#tree .r:not([hidden])"):
            colours.setdefault(row.find_element("css selector", ".tx").text, row.value_of_css_property("background-color"))
        self.assertEqual(colours["Demo.vbp"], "rgba(0, 0, 255, 1)")
        self.assertEqual(colours["情報"], "rgba(0, 0, 192, 1)")
        self.assertEqual(colours["種類 Exe"], "rgba(0, 255, 255, 1)")
        self.assertEqual(self.js("return getComputedStyle(document.body).backgroundColor"), "rgb(255, 255, 255)")
        icon = self.js("return getComputedStyle(document.querySelector('#tree .r .ic')).backgroundImage")
        self.assertTrue(icon.startswith('url("data:image/svg+xml'), icon)
        # Members are closed at first: no declaration is in view.
        self.assertNotIn("Public Sub Add", [r[1] for r in self.rows()])

        page = self.write("black.html", DEMO, "--colors", "&H00000000,&H00FFFFFF,&H000000FF,65535")
        self.open(page)
        self.assertEqual(self.js("return getComputedStyle(document.body).backgroundColor"), "rgb(0, 0, 0)")
        self.assertEqual(self.row_element("情報").value_of_css_property("background-color"), "rgba(255, 0, 0, 1)")

    def test_every_tree_opened_whole_is_the_text_reports_outline(self):
        # Whole loads, read as code, caller trees, and call nodes unticked: the page grown in the
        # browser shows exactly the text report's lines. Past a node budget the page still grows
        # every tree whole from the load's links, where the text report stops at the budget: it
        # shows the lines of the text report of the whole load.
        cases = [
            [],
            ["--mode", "rev"],
            ["--calls", "code"],
            ["--depth", "2"],
            ["--max-nodes", "160"],
            ["--max-nodes", "215"],
            ["--max-nodes", "300", "--mode", "rev"],
            ["--uncheck", "modUtil.ToLong@modUtil.IsNumericText", "--uncheck", "frmMain.Form_Load@frmMain.RefreshList"],
            ["--uncheck", "modUtil.ToHankaku", "--uncheck", "File"],
            ["--mode", "none"],
        ]
        for number, options in enumerate(cases):
            with self.subTest(options=options):
                whole = [o for i, o in enumerate(options) if o != "--max-nodes" and options[i - 1:i] != ["--max-nodes"]]
                page = self.write("outline%d.html" % number, DEMO, *options)
                text = os.path.join(self.folder, "outline%d.txt" % number)
                run_report("--text", text, "--report-encoding", "utf-8", *whole, DEMO)
                self.open(page)
                if "--uncheck" not in options:
                    # The count covers the call trees as they would grow, opened or not: --find's.
                    for query in ("tohankaku", "Sub"):
                        found = run_report("--find", query, *whole, DEMO).count("\n")
                        self.js("const q = document.getElementById('q'); q.value = arguments[0];"
                                "q.dispatchEvent(new KeyboardEvent('keydown', {key: 'Enter', bubbles: true}))", query)
                        self.assertEqual(self.browser.find_element("id", "count").text, "1/%d 件" % found, query)
                self.expand_everything()
                self.assertEqual(self.rows(), text_report_lines(text))

    def test_a_search_with_more_hits_than_it_keeps_counts_them_all(self):
        # Eight procedures calling each other, past a budget of 60,000 nodes: the page grows the
        # trees whole, ten levels of seven calls each, billions of nodes; past the hits kept for
        # next and previous the rest are counted by procedure and depth, every one of them.
        folder = tempfile.mkdtemp(dir=self.folder)
        names = ["P%d" % i for i in range(8)]
        with open(os.path.join(folder, "m.bas"), "w", encoding="ascii", newline="\r\n") as f:
            for name in names:
                f.write("Public Sub %s()\n%sEnd Sub\n" % (name, "".join("  Call %s\n" % o for o in names if o != name)))
        with open(os.path.join(folder, "c.vbp"), "w", encoding="ascii", newline="\r\n") as f:
            f.write("Type=Exe\nModule=m; m.bas\n")
        project = os.path.join(folder, "c.vbp")
        page = os.path.join(folder, "c.html")
        run_report("--web", page, "--max-nodes", "60000", project)
        self.open(page)

        def below(target, root):
            """How many call nodes standing for target (any, for None) lie below the procedure
            node of root, down to the tenth level."""
            # ways[p]: the nodes of a level standing for p; every node calls the seven others.
            total, ways = 0, {p: (1 if p == root else 0) for p in range(8)}
            for _ in range(10):
                ways = {p: sum(n for q, n in ways.items() if q != p) for p in range(8)}
                total += ways[target] if target is not None else sum(ways.values())
            return total

        for query, target in (("Sub", None), ("P3", 3)):
            plain = run_report("--find", query, "--mode", "none", project).count("\n")
            found = plain + sum(below(target, root) for root in range(8))
            self.assertGreater(found, 7000)
            field = self.browser.find_element("id", "q")
            field.clear()
            field.send_keys(query + "\ue007")
            self.assertEqual(self.browser.find_element("id", "count").text.split(" (")[0], "1/%d 件" % found)

    def test_a_group_shows_each_project_under_its_own_header(self):
        folder = tempfile.mkdtemp(dir=self.folder)
        files = {
            "App/App.vbp": "Type=Exe\nReference=*\\A..\\Lib\\Lib.vbp\nModule=modApp; modApp.bas\n",
            "App/modApp.bas": "Public Sub Main()\n  Call Helper\nEnd Sub\n",
            "Lib/Lib.vbp": "Type=OleDll\nModule=modLib; modLib.bas\n",
            "Lib/modLib.bas": "Public Sub Helper()\n  Call Inner\nEnd Sub\nPublic Sub Inner()\nEnd Sub\n",
            "G.vbg": "VBGROUP 5.0\nStartupProject=App\\App.vbp\nProject=Lib\\Lib.vbp\n",
        }
        for name, text in files.items():
            os.makedirs(os.path.dirname(os.path.join(folder, name)), exist_ok=True)
            with open(os.path.join(folder, name), "w", encoding="ascii", newline="\r\n") as f:
                f.write(text)
        group = os.path.join(folder, "G.vbg")
        for number, options in enumerate([[], ["--uncheck", "Lib:modLib.Inner", "--mode", "rev"]]):
            with self.subTest(options=options):
                text = os.path.join(folder, "g%d.txt" % number)
                page = self.write("g%d.html" % number, group, "--text", text, "--report-encoding", "utf-8", *options)
                self.open(page)
                heads = self.browser.find_elements("css selector", "#heads table")
                self.assertEqual([h.find_element("css selector", "tr td:nth-child(2)").text for h in heads],
                                 ["App.vbp", "Lib.vbp"])
                self.assertEqual(self.browser.title, "G.vbg")
                self.expand_everything()
                self.assertEqual(self.rows(), text_report_lines(text))

    def test_collapse_and_expand_by_mouse_and_keyboard(self):
        self.open(self.demo)
        before = len(self.rows())
        self.row_element("Common\\modUtil.bas(modUtil)").click()
        self.key("\ue014")  # right arrow: opens the member
        opened = self.rows()
        self.assertGreater(len(opened), before)
        self.assertIn("Public Function ToLong", [r[1] for r in opened])
        self.key("\ue014")  # right again: to its first child
        self.assertEqual(self.selected_text(), "Private Const DQ")
        self.key("\ue012")  # left: back to the member
        self.key("\ue012")  # left: closes it
        self.assertEqual(len(self.rows()), before)
        self.key("\ue007")  # Enter: opens it again
        self.assertEqual(len(self.rows()), len(opened))
        # A click on the triangle opens and closes too.
        self.row_element("Public Function ToLong").find_element("css selector", ".tw").click()
        self.assertIn("Public Function IsNumericText[modUtil]", [r[1] for r in self.rows()])
        self.row_element("Public Function ToLong").find_element("css selector", ".tw").click()
        self.assertEqual(len(self.rows()), len(opened))
        # "*" opens the whole subtree; only the rows in sight are in the page.
        self.row_element("Demo.vbp").click()
        self.key("*")
        self.assertGreater(len(self.rows()), 200)
        drawn = self.js("return document.querySelectorAll('#tree .r:not([hidden])').length")
        self.assertLess(drawn, 60)

    def test_search_with_japanese_text(self):
        self.open(self.demo)
        field = self.browser.find_element("id", "q")
        field.send_keys("在庫管理")
        field.send_keys("\ue007")
        self.assertIn("在庫管理", self.selected_text())
        self.assertRegex(self.browser.find_element("id", "count").text, r"^1/\d+ 件")
        # Width and letter case do not count: half-width katakana finds the full-width word.
        field.clear()
        field.send_keys("ｻﾝﾌﾟﾙ")
        field.send_keys("\ue007")
        self.assertEqual(self.selected_text(), "プロジェクトの説明 在庫管理のサンプル")
        self.assertEqual(self.browser.find_element("id", "count").text, "1/1 件")
        # A hit inside a call tree is grown and revealed; previous goes round to the last hit.
        field.clear()
        field.send_keys("tohankaku")
        field.send_keys("\ue007")
        first = self.selected_text()
        self.assertIn("ToHankaku", first)
        count = int(re.match(r"^1/(\d+)", self.browser.find_element("id", "count").text).group(1))
        self.assertGreater(count, 2)
        field.send_keys("\ue008\ue007")  # Shift+Enter
        self.assertEqual(self.browser.find_element("id", "count").text, "%d/%d 件" % (count, count))
        self.assertIn("ToHankaku", self.selected_text())
        self.assertEqual(self.browser.find_element("id", "msg").text, "末尾から検索しました")
        field.clear()
        field.send_keys("見当たらない名前")
        field.send_keys("\ue007")
        self.assertEqual(self.browser.find_element("id", "msg").text, "見つかりません: 見当たらない名前")

    def test_list_sorts_and_jumps_to_the_tree(self):
        self.open(self.demo)
        self.browser.find_element("id", "tabList").click()
        headings = self.browser.find_elements("css selector", "#listHead span")
        self.assertEqual([h.text for h in headings],
                         ["キー", "プロシージャ", "モジュール", "スコープ", "種類", "行", "呼出元", "呼出先", "状態",
                          "要確認の理由"])

        def column(c):
            rows = self.browser.find_elements("css selector", "#listBody .lrow:not([hidden])")
            rows.sort(key=lambda r: int(r.get_attribute("data-row")))
            return [r.find_elements("css selector", "span")[c].text for r in rows]

        headings[6].click()  # 呼出元, descending first, as in the window
        callers = [int(v) for v in column(6)]
        self.assertEqual(callers, sorted(callers, reverse=True))
        self.assertGreater(callers[0], callers[-1])
        headings[1].click()  # then ascending by name
        names = column(1)
        self.assertEqual(names, sorted(names, key=str.lower))
        # A row jumps to its declaration in the tree.
        row = self.browser.find_elements("css selector", "#listBody .lrow:not([hidden])")[0]
        key = row.find_elements("css selector", "span")[0].text
        row.click()
        self.assertTrue(self.browser.find_element("id", "tree").is_displayed())
        self.assertTrue(self.js("return location.hash").endswith(key.replace("/", "%2F")))
        self.assertIsNotNone(self.selected_text())

    def test_a_fragment_reopens_the_page_at_its_node(self):
        self.open(self.demo, "#frmMain.Form_Load")
        self.assertEqual(self.selected_text(), "Private Sub Form_Load")
        self.open(self.demo, "#modUtil.ToLong~0~0")
        self.assertEqual(self.selected_text(), "Private Function ToHankaku[modUtil]")
        # The selected node's address is the page's; the row shows its text alone.
        self.row_element("Public Function ToLong").click()
        self.assertTrue(self.js("return location.hash").endswith("#modUtil.ToLong"))
        self.assertEqual(self.selected_text(), "Public Function ToLong")
        self.assertNotIn("#", self.browser.find_element("css selector", "#tree .r.sel").text)
        self.assertEqual(self.js("return document.querySelectorAll('#tree a').length"), 0)
        self.open(self.demo, "#no.such.node")
        self.assertEqual(self.browser.find_element("id", "msg").text, "リンク先のノードはこのレポートにありません")

    def test_hostile_names_run_no_script_and_show_as_written(self):
        folder = tempfile.mkdtemp(dir=self.folder)
        script = "</script><script>window.__pwned=1</script>"
        image = "<img src=x onerror=window.__pwned=1>"
        with open(os.path.join(folder, "H.vbp"), "w", encoding="utf-8", newline="\r\n") as f:
            f.write('Type=Exe\nModule=m; %s.bas\nTitle="%s"\nDescription="<!-- \u2028 \u2029 --> \' & "\n'
                    % (image, script))
        with open(os.path.join(folder, image + ".bas"), "w", encoding="utf-8", newline="\r\n") as f:
            f.write('Attribute VB_Name = "%s\'\\"q"\nPublic Sub Run()\nEnd Sub\n' % image)
        page = os.path.join(folder, "h.html")
        run_report("--encoding", "utf-8", "--web", page, os.path.join(folder, "H.vbp"))
        self.open(page)
        self.expand_everything()
        texts = [r[1] for r in self.rows()]
        self.assertIn("タイトル " + script, texts)
        self.assertIn(image + ".bas(m)", texts)
        field = self.browser.find_element("id", "q")
        field.send_keys("<img")
        field.send_keys("\ue007")
        self.assertEqual(self.selected_text(), image + ".bas(m)")
        self.browser.find_element("id", "tabList").click()
        self.assertIsNone(self.js("return window.__pwned"))
        self.assertEqual(self.js("return document.querySelectorAll('img').length"), 0)
        self.assertEqual(self.js("return document.scripts.length"), 2)
        self.assertEqual(self.browser.title, "H.vbp")

    def test_a_reason_to_review_leads_to_the_place_it_names(self):
        # Read as code, a name on an object of unknown type makes Maybe a procedure to review: its
        # reason in the list is a link to the procedure whose lines hold that place.
        folder = tempfile.mkdtemp(dir=self.folder)
        with open(os.path.join(folder, "p.vbp"), "w", encoding="ascii", newline="\r\n") as f:
            f.write("Type=Exe\nModule=modA; a.bas\nClass=CView; v.cls\n")
        with open(os.path.join(folder, "a.bas"), "w", encoding="ascii", newline="\r\n") as f:
            f.write('Attribute VB_Name = "modA"\nSub Main()\n    Dim o As Object\n    Set o = Nothing\n'
                    "    o.Maybe\nEnd Sub\n")
        with open(os.path.join(folder, "v.cls"), "w", encoding="ascii", newline="\r\n") as f:
            f.write('Attribute VB_Name = "CView"\nPublic Sub Maybe()\nEnd Sub\n')
        page = os.path.join(folder, "p.html")
        run_report("--calls", "code", "--web", page, os.path.join(folder, "p.vbp"))
        self.open(page)
        self.browser.find_element("id", "tabList").click()
        self.js("return new Promise(r => requestAnimationFrame(() => r()))")
        rows = self.browser.find_elements("css selector", "#listBody .lrow:not([hidden])")
        maybe = [r for r in rows if r.find_elements("css selector", "span")[1].text == "Maybe"][0]
        reason = maybe.find_element("css selector", ".reason")
        self.assertEqual(reason.text, "型の分からないオブジェクトのメンバーとして名前が出ます (a.bas:5)")
        self.assertEqual(reason.value_of_css_property("text-decoration-line"), "underline")
        reason.click()
        self.assertTrue(self.browser.find_element("id", "tree").is_displayed())
        self.assertEqual(self.selected_text(), "Sub Main")
        self.assertTrue(self.js("return location.hash").endswith("#modA.Main"))
        # The rest of the row leads to the procedure itself; a row without a reason has no link.
        self.browser.find_element("id", "tabList").click()
        self.js("return new Promise(r => requestAnimationFrame(() => r()))")
        main = [r for r in self.browser.find_elements("css selector", "#listBody .lrow:not([hidden])")
                if r.find_elements("css selector", "span")[1].text == "Main"][0]
        self.assertEqual(main.find_elements("css selector", ".reason"), [])

    def test_the_assessment_page_shows_its_tables_and_charts_and_fetches_nothing(self):
        page = os.path.join(self.folder, "assessment.html")
        run_report("--calls", "code", "--assessment", page, DEMO)
        self.browser.get("about:blank")
        self.browser.get("file://" + page)
        self.assertEqual(self.browser.title, "プロジェクトの概要 - " + os.path.abspath(DEMO))
        headings = self.js("return [...document.querySelectorAll('h2')].map(h => h.textContent)")
        self.assertEqual(headings, ["規模", "メンバーごとの指標", "複雑度の分布", "コントロールの種類", "コンポーネント",
                                    "Windows API (Declare)", "移行や整理で手間のかかる構文", "使われていないコード"])
        # Each chart is drawn, a bar for each member (8), complexity band (5) and control library (2).
        charts = self.js("return [...document.querySelectorAll('svg')].map(s => [s.getAttribute('aria-label'), "
                         "s.querySelectorAll('rect').length, s.getBoundingClientRect().width > 100])")
        self.assertEqual(charts, [["メンバーの行数 (上位 20)", 8, True], ["複雑度ごとのプロシージャ数", 5, True],
                                  ["コンポーネントを使うフォームの数", 2, True]])
        self.assertEqual(self.js("return performance.getEntriesByType('resource').length"), 0)
        self.assertEqual(self.js("return document.scripts.length"), 0)

    def test_the_assessment_page_runs_no_script_of_the_project(self):
        project = tempfile.mkdtemp(prefix="kestrune-hostile-", dir=self.folder)
        with open(os.path.join(project, "h.vbp"), "w", encoding="cp932", newline="\r\n") as f:
            f.write("Type=Exe\nModule=modA; modA.bas\nName=\"<img src=x onerror=window.__pwned=1>\"\n")
        with open(os.path.join(project, "modA.bas"), "w", encoding="cp932", newline="\r\n") as f:
            f.write('Attribute VB_Name = "modA"\n'
                    'Private Declare Function F Lib "<script>window.__pwned=2</script>" () As Long\n'
                    "Sub Main()\n    x = F()\nEnd Sub\n")
        page = os.path.join(self.folder, "hostile-assessment.html")
        run_report("--assessment", page, os.path.join(project, "h.vbp"))
        self.browser.get("about:blank")
        self.browser.get("file://" + page)
        self.assertIsNone(self.js("return window.__pwned"))
        self.assertEqual(self.js("return document.querySelectorAll('img').length"), 0)
        self.assertIn("<script>window.__pwned=2</script>", self.js("return document.body.textContent"))


if __name__ == "__main__":
    lacks = missing()
    if lacks:
        message = "web_report_test: skipped: %s not installed (bash scripts/install-deps.sh installs them)" % ", ".join(lacks)
        if os.environ.get("CI") == "true":
            print(message.replace("skipped", "failed under CI"), file=sys.stderr)
            sys.exit(1)
        print(message)
        sys.exit(SKIP)
    if not os.access(REPORT, os.X_OK) or not os.path.exists(DEMO):
        print("usage: web_report_test.py KESTRUNE_REPORT SAMPLES_DIR", file=sys.stderr)
        sys.exit(2)
    unittest.main(argv=[sys.argv[0], "-v"])
