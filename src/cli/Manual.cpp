/*
 * Keeps the librarian's user manual as one HTML text and turns it into either a QString or a PDF
 * file. ManualHtml converts the literal each time it is called. WriteManualPdf first checks that a
 * QGuiApplication exists, then opens a QSaveFile and lets a QTextDocument lay out that same HTML
 * and print it through a QPdfWriter onto A4 pages. It commits the file only after the writer's
 * scope has ended. Every failure on the way throws std::runtime_error carrying Qt's error text, so
 * a caller gets either a complete PDF or an exception.
 */
#include "Manual.h"

#include <QGuiApplication>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextDocument>
#include <stdexcept>

namespace {

// The raw-string delimiter html( ... )html lets the text hold quotes, parentheses and
// backslash-free paths without escaping. Because the text is parsed as HTML, button captions such
// as "<" and ">" are written as &lt; and &gt;, since a bare "<" would open a tag. The sections run
// in this order: introduction, setup, Backup Session, Edit / Create Session with one part per
// element kind, Randomise, Share Session, Setup, a bordered table of mouse and key actions, and
// the command line. The on-screen manual and the PDF both come from this literal, so they show the
// same text.
const char *const MANUAL_HTML = R"html(
<h1>ZYRN Library</h1>
<p><b>The ZYRN Session Librarian</b> backs up, edits and restores the memory of the ZYRN:
8 presets, 20 user patterns (21 to 40), 20 user rhythms (21 to 40) and 5 chord sequences.
All of this together is called a <i>session</i>. Sessions are kept in session files
(".ses").</p>

<h2>Before you start</h2>
<p>The program keeps its files in the folder <b>ZYRN_Files</b> in your Documents folder:
"Config.xml" (the settings), the folder "Sessions" with "Default.ses" (the session loaded at
start-up and by "Clear Session") and this manual, "ZYRN Library OSX.pdf". The program does not
start without that folder. The command <tt>zyrn-cli init</tt> creates it with all three files
and never replaces a file that is already there.</p>
<p>Connect the ZYRN by USB, open the <b>Setup</b> page, press "List available ports" and click
the ZYRN's port in the list (usually "/dev/cu.usbmodem..."). Confirm it in the "Edit Serial
Port" dialog. The program asks the device who it is; when a ZYRN answers, its version and
serial number appear on the <b>Backup Session</b> page.</p>

<h2>Backup Session</h2>
<p>Four large buttons:</p>
<ul>
<li><b>Fetch</b> reads the whole session from the ZYRN into the program (the "ZYRN session").
With "When fetching ZYRN session - Auto Save to file?" switched on in the settings, you are
asked at once for a file name to save it under.</li>
<li><b>Save</b> saves the complete ZYRN session to a file. When the file exists, the program
first keeps the old one as a backup (its ".ses" replaced by ".bak") and asks before it
replaces an older backup.</li>
<li><b>Open</b> loads a session file into the ZYRN session.</li>
<li><b>Send</b> sends the complete session to the ZYRN and stores every element in its flash,
overwriting everything currently in the ZYRN. It becomes usable once a session file has been
loaded. Before it sends, the program saves what the ZYRN holds as a snapshot in the folder
"Snapshots" of "ZYRN_Files" (named with the date, the time and the ZYRN's serial number); if
that fails, nothing is sent unless you choose to send without a snapshot. Afterwards it reads
the session back and compares it with what was sent: the status line shows "Verified: 53 of
53", and elements the ZYRN holds otherwise are listed in a window. Both can be switched off on
the Setup page, where you also set how many snapshots are kept.</li>
<li><b>Compare with ZYRN</b> shows, element by element, where the session in the program and
the session in the ZYRN differ.</li>
</ul>
<p>Each time a ZYRN is connected, the program reads its session in the background and keeps it
in the folder "Backups" of "ZYRN_Files" when it differs from that ZYRN's last backup (named
with the date, the time and its serial number); the status line says "Backed up the ZYRN: 3
elements changed since ..." or "The ZYRN has not changed since its backup of ...". The session
in the program is not touched, and "Stop the Backup" in the ZYRN menu ends it without writing
anything.
Backups are never removed: each is a session file of about 20 KB. "Back up the ZYRN when it has
changed" on the Setup page switches this off.</p>
<p>The page shows the name of the loaded file and a status line. Elements that the ZYRN does
not accept are listed in the file "ERROR.LOG".</p>

<h2>Edit / Create Session</h2>
<p>The blue panel "ZYRN" holds the working session: "Send Session", "Save to File",
"Open  File" and "Clear Session" (which reloads "Default.ses" after asking). The green panel
"Resource" holds a second session that you only take elements from: "Open File" loads it.</p>
<p>Below are four tabs: " Presets ", " Patterns ", " Rhythms " and " Chord Sequences ". Each
tab shows on the left the slots of the working session (presets 1 to 8, patterns and rhythms
21 to 40, chord sequences 1 to 5), on the right the resource list of the same kind, the editor
of that kind and a store button ("Store All Presets", "Store All Patterns",
"Store All Rhythms ", "Store All Sequences").</p>
<ul>
<li>Click a slot to show and edit its element. Type in a slot to rename the element; text
after "//" in a name is a description, shown in the status line.</li>
<li>Click an entry of a resource list to view it. Resource elements cannot be edited, only
dragged into the slots.</li>
<li>Tick the check boxes of resource entries and drag them onto a slot: they are copied into
that slot and the following ones.</li>
<li>The store button stores all elements of its kind in the ZYRN. With Shift held it only
sends them to the ZYRN's buffer (presets and chord sequences: only the one selected).</li>
</ul>
<h3>Presets</h3>
<p>Five grids show the layers of a preset: DRONE, PAD, MOTIF (two motifs), LFO (three) and MOD
(eight modulation slots). Double-click a cell and pick a value from its drop-down list. The
motifs' " Low" velocity and the second "Vari" (humanise) are one value for both motifs: edit
them on row 1. LFO 3's "Probability" is always 100%. The choices of a modulation slot's
"Dest Val" depend on its "Destination".</p>
<h3>Patterns</h3>
<p>Sixteen bars, one per step, with the note each step stands for written below. Click
"Chords", "Scale" or "Chromatic" to choose how the steps are read. With the extra controls
switched on, "^" and "v" move all steps, "&lt;" and "&gt;" roll them, "Invert" turns the
contour upside down and "Reverse" plays it backwards; these tools send the pattern to the
ZYRN's buffer at once. After editing a bar, click "SEND" to hear the change.</p>
<h3>Rhythms</h3>
<p>Thirty-two velocity bars (0 is a rest, 128 a tie). Click the value under a bar to change
it to a tie, click again for a rest. The "Gate" slider turns the beats after every note into a
mix of ties and rests. "^", "v", "&lt;", "&gt;" and "Reverse" work as for patterns.</p>
<h3>Chord Sequences</h3>
<p>"Chord Changes" holds sections A, B and C with six changes each: "Key", "Mode", "Degree",
"Type" and "1/4 Notes". A change without a "1/4 Notes" value is blank: give the last column a
value first. "Structure" holds eight entries of a section ("Sect.") and its repeat count
("Repeat").</p>
<h3>Randomise</h3>
<p>With "Enable SHIFT + drag (paint) values, randomising values" switched on, the pattern and
rhythm editors show "Randomise", which fills every step or beat with random values between
the two limits next to it, and sends the result to the ZYRN's buffer. "Min" and "Max" reset
the limits.</p>

<h2>Share Session</h2>
<p>Choose under "Use..." the "Current ZYRN Session------&gt;" or the
"Current Resource Session-&gt;". Then:</p>
<ul>
<li>"Email ZYRN File" starts a mail in your mail program and puts the file's path on the
clipboard, to paste into the attachment area.</li>
<li>"Copy ZYRN File to clipboard" puts the file's text on the clipboard; with Ctrl only its
name, with Shift+Ctrl the folder is opened in the file manager.</li>
<li>"ZYRN Forum" opens the forum and puts the file name on the clipboard.</li>
</ul>
<p>"Open File - ZYRN Session" and "Open File - Resource Session" load the two sessions.</p>

<h2>Setup</h2>
<h3>Settings</h3>
<p>The serial port ("ZYRN Serial Device", "List available ports") and these switches, saved
at once in "Config.xml":</p>
<ul>
<li>"When fetching ZYRN session - Auto Save to file?"</li>
<li>"Reload on startup the last Resource file used"</li>
<li>"Allow SHIFT+ Click Editbox to Send Element to ZYRN buffer"</li>
<li>"Notify if there are errors sending data to ZYRN"</li>
<li>"Break when a "Send" error occurs" (stops a store run at the first refused element)</li>
<li>"Allow Session range error checking" (repairs values out of range and tells you)</li>
<li>"Enable SHIFT + drag (paint) values, randomising values"</li>
<li>"View and enable extra Pattern or Rhythm editing controls,"</li>
<li>"Hide the Warning message"</li>
<li>"Turn off Hints"</li>
</ul>
<p>The mouse-wheel divisor sets how far one turn of the wheel moves a bar or a limit.</p>
<h3>Data Received</h3>
<p>Shows the traffic with the ZYRN. "ZYRN Request" sends "Version Info",
"Boot Menu Settings", "Dump All Presets", "Dump All Patterns", "Dump All Rhythms" or
"Dump All Chord Seq"; the answer is only shown, not loaded. "Clear text" empties the view.
This tab is shown with the extra editing controls.</p>
<h3>Scales</h3>
<p>The "Seven Tone Scale Builder": choose a scale, a key and whether notes or intervals are
shown; the grid shows the seven modes of the scale on that key and the four-note chords of the
mode chosen beside "Chords".</p>
<h3>Help</h3>
<p>A picture of the mouse and key actions and "Read Manual", which opens this manual.</p>

<h2>Mouse and key actions</h2>
<table border="1" cellspacing="0" cellpadding="3">
<tr><th>Where</th><th>Action</th><th>What it does</th></tr>
<tr><td>Anywhere</td><td>hold Shift, Control, Alt</td>
<td>the window title shows " - Shift", " - Control", " - Alt"; with Shift the store buttons
read "Send this Pre to Buf", "Send Pattns to Buf", "Send Rhythms to Buf",
"Send this Seq to Buf"</td></tr>
<tr><td>Anywhere</td><td>F1, F2</td><td>"The Help page has been moved to the Settings
Page"</td></tr>
<tr><td>Slot</td><td>click</td><td>show and edit the element</td></tr>
<tr><td>Slot</td><td>drag onto a slot of the same kind</td><td>exchange the two elements;
with Control held, copy over the target</td></tr>
<tr><td>Resource list</td><td>click</td><td>view the element (read only)</td></tr>
<tr><td>Resource list</td><td>Control+click</td><td>invert every check mark</td></tr>
<tr><td>Resource list</td><td>drag ticked entries onto a slot</td><td>copy them into that
slot and the following ones</td></tr>
<tr><td>Slot number</td><td>Shift+left click</td><td>send the element to the ZYRN's buffer
(needs "Allow SHIFT+ Click Editbox to Send Element to ZYRN buffer")</td></tr>
<tr><td>Slot number</td><td>Shift+right click</td><td>send the element and store it in the
ZYRN's flash</td></tr>
<tr><td>Pattern, rhythm or sequence number</td><td>click</td><td>send under that number
("Out Pattern: ", "Out Rhythm:", "Out Sequence:"); click the "Out" number to go back to
"Selected"</td></tr>
<tr><td>Grid cell</td><td>double click</td><td>open the drop-down list</td></tr>
<tr><td>Bar</td><td>left click, right click, mouse wheel</td><td>value up, down; with
Control in big jumps</td></tr>
<tr><td>Bars</td><td>Shift + move the mouse</td><td>paint the values (needs
"Enable SHIFT + drag (paint) values, randomising values")</td></tr>
<tr><td>Pattern tools</td><td>"^", "v"</td><td>all steps up or down; with Control one octave;
with Shift expand or contract the contour</td></tr>
<tr><td>Pattern and rhythm tools</td><td>"&lt;", "&gt;"</td><td>roll all steps by one; with
Control by four</td></tr>
<tr><td>Rhythm tools</td><td>"^", "v"</td><td>all velocities up or down; with Control by 10;
with Shift expand or contract</td></tr>
<tr><td>Rhythm value</td><td>click</td><td>a note or a rest becomes a tie, a tie a
rest</td></tr>
<tr><td>Rhythm value</td><td>Control+click three times</td><td>draw a note: its start, its
end, then how long it sounds (the gate)</td></tr>
<tr><td>"Gate" slider</td><td>drag or mouse wheel</td><td>gate every note</td></tr>
<tr><td>Randomise limits</td><td>left click, right click, mouse wheel</td><td>limit up, down;
with Control in big steps; Shift+click resets it</td></tr>
<tr><td>Copy button (Share)</td><td>click, Ctrl+click, Shift+Ctrl+click</td><td>copy the file,
its name, open its folder</td></tr>
</table>

<h2>Command line</h2>
<p><tt>zyrn-cli</tt> does backups without the window: <tt>ports</tt>, <tt>identify</tt>,
<tt>fetch</tt>, <tt>send</tt>, <tt>backup</tt>, <tt>diff</tt>, <tt>check</tt>,
<tt>init</tt> and <tt>library</tt>. Run
<tt>zyrn-cli --help</tt> for details.</p>
)html";

} // namespace

// The literal is read as UTF-8, so any non-ASCII character placed in the text keeps its meaning
// instead of depending on the local 8-bit encoding.
QString ManualHtml() {
    return QString::fromUtf8(MANUAL_HTML);
}

// The whole manual is drawn in one pass, so the time taken and the memory used grow with the
// length of MANUAL_HTML.
void WriteManualPdf(const QString &fileName) {
    // qobject_cast yields null both when no application object exists and when it is only a
    // QCoreApplication. Fonts and text layout need the QtGui platform that a QGuiApplication sets
    // up, so this check fails early with a readable message. main creates a QGuiApplication only
    // for the commands that CliNeedsGui reports.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        throw std::runtime_error("drawing the manual needs a QGuiApplication");

    // QSaveFile writes into a temporary file and moves it over fileName only on commit, so a
    // failure midway leaves any earlier file under that name as it was.
    QSaveFile file(fileName);
    // An open failure, such as a folder that is missing or cannot be written, throws before
    // anything is drawn. errorString carries Qt's reason.
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error(file.errorString().toStdString());
    {
        // The writer and the document live in an inner block, so the writer is destroyed, and has
        // finished writing into file, before commit renames the temporary. Nothing then writes
        // into the file after it is in place.
        QPdfWriter writer(&file);
        writer.setTitle(QStringLiteral("ZYRN Library"));
        writer.setCreator(QStringLiteral("ZYRN Library"));
        // An 18 mm margin on each side of a 210 mm wide A4 page leaves a 174 mm text column (210 -
        // 2 × 18). The orientation is fixed to portrait whatever the printer defaults are.
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(18, 18, 18, 18), QPageLayout::Millimeter));
        QTextDocument document;
        // print lays the document out again to the writer's page rectangle and splits it into
        // pages, so any earlier on-screen layout of the same HTML does not affect the PDF.
        document.setHtml(ManualHtml());
        document.print(&writer);
    }
    // commit fails when an earlier write failed or the final rename failed. The temporary is then
    // discarded, and errorString gives the reason for the exception.
    if (!file.commit())
        throw std::runtime_error(file.errorString().toStdString());
}
