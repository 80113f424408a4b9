/*
 * Writes a group file that lists five projects, plus the project and source files of four of them;
 * Gone's folder is never written. App references Lib and uses Ctl as an object, and nothing
 * references Other. Main calls one procedure from each place by bare name. Returns the group
 * file's path relative to the folder.
 */
#include "support/SampleGroup.h"

QString WriteSampleGroup(TempProject &folder)
{
    // App is the startup project. Every path is written with backslashes and is relative to the
    // group file.
    folder.Write("Group1.vbg", "VBGROUP 5.0\n"
                               "StartupProject=App\\App.vbp\n"
                               "Project=Lib\\Lib.vbp\n"
                               "Project=Ctl\\Ctl.vbp\n"
                               "Project=Other\\Other.vbp\n"
                               "Project=Gone\\Gone.vbp\n");
    // The *\A entries point App at Lib as a reference and at Ctl as an object, using paths
    // relative to App's folder. Other gets no such line.
    folder.Write("App/App.vbp", "Type=Exe\n"
                                "Reference=*\\A..\\Lib\\Lib.vbp\n"
                                "Object=*\\A..\\Ctl\\Ctl.vbp\n"
                                "Module=Main; Main.bas\n"
                                "Module=Common; Common.bas\n"
                                "Name=\"App\"\n");
    // Compute is a public function of Lib's class and Hidden is private to it. Helper lives in
    // Lib's Common, Refresh2 in Ctl's Gauge, and Remote in Other. Shared is declared in both
    // projects' Common modules.
    folder.Write("App/Main.bas", "Attribute VB_Name = \"Main\"\n"
                                 "Sub Main()\n"
                                 "    x = Compute(1)\n"
                                 "    Call Hidden\n"
                                 "    Call Helper\n"
                                 "    Call Refresh2\n"
                                 "    Call Remote\n"
                                 "    Call Shared\n"
                                 "End Sub\n");
    // App's own Common also declares Shared, so the bare call to Shared has a candidate in App as
    // well as in Lib.
    folder.Write("App/Common.bas", "Attribute VB_Name = \"Common\"\n"
                                   "Public Sub Shared()\n"
                                   "End Sub\n");
    folder.Write("Lib/Lib.vbp", "Type=OleDll\n"
                                "Class=LibClass; LibClass.cls\n"
                                "Module=Common; Common.bas\n"
                                "Name=\"Lib\"\n");
    folder.Write("Lib/LibClass.cls", "VERSION 1.0 CLASS\n"
                                     "Attribute VB_Name = \"LibClass\"\n"
                                     "Public Function Compute(n)\n"
                                     "    Compute = n + 1\n"
                                     "End Function\n"
                                     "Private Sub Hidden()\n"
                                     "End Sub\n");
    folder.Write("Lib/Common.bas", "Attribute VB_Name = \"Common\"\n"
                                   "Public Sub Shared()\n"
                                   "End Sub\n"
                                   "Public Sub Helper()\n"
                                   "End Sub\n");
    folder.Write("Ctl/Ctl.vbp", "Type=Control\n"
                                "UserControl=Gauge.ctl\n"
                                "Name=\"Ctl\"\n");
    // The control file starts with a VERSION line and a Begin/End block before its Attribute and
    // code, as form-style files do.
    folder.Write("Ctl/Gauge.ctl", "VERSION 5.00\n"
                                  "Begin VB.UserControl Gauge\n"
                                  "End\n"
                                  "Attribute VB_Name = \"Gauge\"\n"
                                  "Public Sub Refresh2()\n"
                                  "End Sub\n");
    folder.Write("Other/Other.vbp", "Type=OleDll\n"
                                    "Class=Far; Far.cls\n"
                                    "Name=\"Other\"\n");
    folder.Write("Other/Far.cls", "VERSION 1.0 CLASS\n"
                                  "Attribute VB_Name = \"Far\"\n"
                                  "Public Sub Remote()\n"
                                  "End Sub\n");
    // The group file's path is relative to the folder.
    return "Group1.vbg";
}
