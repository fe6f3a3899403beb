/*
 * Defines each preset grid as a table of columns, each with a title, a field accessor taking
 * preset and row, a First value and a pick list, plus an optional rule, refusal text and name. It
 * also holds the functions that show, list and commit a cell through those tables. Reads and
 * writes both go through the accessor, so a cell shows pick entry value - First and a commit
 * stores First + the picked index. Rules add the special cases: one velocity-low and humanise
 * value shared by both motif rows, LFO 3's fixed probability, and MOD destination values whose
 * list depends on the slot's destination. CommitPresetEdit wraps the cell commit with the
 * workspace's lock check, an edit step and an edited notice.
 */
#include "PresetGrids.h"

#include "Preset.h"
#include "Workspace.h"
#include "ZyrnData.h"

#include <algorithm>

namespace {

// Gives count entries stepping by step, e.g. step 10 and count 11 give "0%", "10%" … "100%".
QStringList PercentTexts(int step, int count) {
    QStringList list;
    for (int i = 0; i < count; ++i)
        list << QStringLiteral("%1%").arg(i * step);
    return list;
}

// The destination list is the DESTPARAM names followed by MOD_CC with First 0, so a Dest at index
// k shows entry k, and a Dest past the DESTPARAM names picks from the MOD_CC entries.
std::array<TPresetGridDef, PRESET_GRID_COUNT> BuildDefs() {
    const QStringList midi = MIDI_PORT_CHAN;
    const QStringList onOff{QStringLiteral("Off"), QStringLiteral("On")};
    QStringList destinations;
    for (const ModDest &d : DESTPARAM)
        destinations << QString::fromUtf8(d.Name);
    destinations << MOD_CC;

    // A one-row grid with an empty row label; its accessors ignore the row argument.
    TPresetGridDef drone{
        TPresetGrid::Drone,
        "sgPreDrone",
        QStringLiteral("DRONE"),
        1,
        {QString()},
        QColor(0, 0, 255),
        {
            {QStringLiteral("Midi"), [](TPreset &p, int) -> int & { return p.Drone.MidiChan; }, 0,
             midi},
            {QStringLiteral("On"), [](TPreset &p, int) -> int & { return p.Drone.OnOff; }, 0,
             onOff},
            {QStringLiteral("Octave"), [](TPreset &p, int) -> int & { return p.Drone.Position; }, 2,
             NumberTexts(2, 6)},
            {QStringLiteral("Notes"), [](TPreset &p, int) -> int & { return p.Drone.DroneType; }, 1,
             DRONE_NOTES},
            {QStringLiteral("Trigger"), [](TPreset &p, int) -> int & { return p.Drone.Trig; }, 1,
             DRONE_TRIG},
        }};

    // Like the drone grid, a single row whose accessors ignore the row; most columns count from
    // First 1.
    TPresetGridDef pad{
        TPresetGrid::Pad,
        "sgPrePad",
        QStringLiteral("PAD"),
        1,
        {QString()},
        QColor(255, 0, 0),
        {
            {QStringLiteral("Midi"), [](TPreset &p, int) -> int & { return p.Pad.MidiChan; }, 0,
             midi},
            {QStringLiteral("On"), [](TPreset &p, int) -> int & { return p.Pad.OnOff; }, 0, onOff},
            {QStringLiteral("Position"), [](TPreset &p, int) -> int & { return p.Pad.Position; }, 1,
             NumberTexts(1, 100)},
            {QStringLiteral("Strum"), [](TPreset &p, int) -> int & { return p.Pad.Strum; }, 1,
             PAD_STRUM},
            {QStringLiteral("Range"), [](TPreset &p, int) -> int & { return p.Pad.Range; }, 1,
             NumberTexts(1, 100)},
            {QStringLiteral("Spread"), [](TPreset &p, int) -> int & { return p.Pad.Spread; }, 1,
             PAD_SPREAD},
            {QStringLiteral("Poly"), [](TPreset &p, int) -> int & { return p.Pad.PolyChain; }, 1,
             NumberTexts(1, 4)},
            {QStringLiteral("Invert"), [](TPreset &p, int) -> int & { return p.Pad.ChordInvert; },
             0, onOff},
            {QStringLiteral("Quantize"), [](TPreset &p, int) -> int & { return p.Pad.Quantize; }, 1,
             PAD_QUANT},
            {QStringLiteral("Velocity"), [](TPreset &p, int) -> int & { return p.Pad.Velocity; }, 0,
             NumberTexts(0, 127)},
        }};

    // Repeated or short titles ("Len", "Vari", " Low") get a distinct Name, which PresetColumnName
    // prefers. SharedMotif columns are shown and edited on row 1 only, and row 2 refuses with the
    // given text.
    TPresetGridDef motif{
        TPresetGrid::Motif,
        "sgPreMotif",
        QStringLiteral("MOTIF"),
        2,
        {QStringLiteral("    1"), QStringLiteral("    2")},
        QColor(128, 0, 0),
        {
            {QStringLiteral("Midi"),
             [](TPreset &p, int r) -> int & { return p.Motif.at(r).MidiChan; }, 0, midi},
            {QStringLiteral("On"), [](TPreset &p, int r) -> int & { return p.Motif.at(r).OnOff; },
             0, onOff},
            {QStringLiteral("Pos"),
             [](TPreset &p, int r) -> int & { return p.Motif.at(r).Position; }, 0,
             NumberTexts(0, 10)},
            {QStringLiteral("Vel-Hi"),
             [](TPreset &p, int r) -> int & { return p.Motif.at(r).Velocity; }, 0,
             NumberTexts(0, 127)},
            {QStringLiteral(" Low"),
             [](TPreset &p, int r) -> int & { return p.Motif.at(r).MinVelocity; }, 0,
             NumberTexts(0, 99), TPresetRule::SharedMotif,
             QStringLiteral("Velocity-Low has a single value for both Motifs.."),
             QStringLiteral("Vel-Low")},
            {QStringLiteral("Patt"),
             [](TPreset &p, int r) -> int & { return p.Motif.at(r).PatNum; }, 1,
             NumberTexts(1, 40)},
            {QStringLiteral("Len"),
             [](TPreset &p, int r) -> int & { return p.Motif.at(r).PatLength; }, 1,
             NumberTexts(1, 16), TPresetRule::Plain, QString(), QStringLiteral("Patt Len")},
            {QStringLiteral("Vari"),
             [](TPreset &p, int r) -> int & { return p.Motif.at(r).Variation; }, 1, MOT_PAT_VARI,
             TPresetRule::Plain, QString(), QStringLiteral("Patt Vari")},
            {QStringLiteral("Rhym"),
             [](TPreset &p, int r) -> int & { return p.Motif.at(r).RhyNum; }, 1,
             NumberTexts(1, 40)},
            {QStringLiteral("Len"),
             [](TPreset &p, int r) -> int & { return p.Motif.at(r).RhyLength; }, 4,
             NumberTexts(4, 32), TPresetRule::Plain, QString(), QStringLiteral("Rhym Len")},
            {QStringLiteral("Clk Div"),
             [](TPreset &p, int r) -> int & { return p.Motif.at(r).ClockDiv; }, 1, MOT_CLOCK_DIV},
            {QStringLiteral("Accent"),
             [](TPreset &p, int r) -> int & { return p.Motif.at(r).Accent; }, 0, MOT_RHY_ACCENT},
            {QStringLiteral("Vari"),
             [](TPreset &p, int r) -> int & { return p.Motif.at(r).Humanise; }, 0,
             PercentTexts(10, 11), TPresetRule::SharedMotif,
             QStringLiteral("Accent Humanize has a single value for both Motifs.."),
             QStringLiteral("Accent Humanize")},
            {QStringLiteral("Offset"),
             [](TPreset &p, int r) -> int & { return p.Motif.at(r).Offset; }, 0,
             MOT_PAT_OFFSET.mid(0, 4)},
        }};

    // LfoProb makes row 3 show entry 100 of "0%".."100%", which is "100%", and refuse any edit.
    TPresetGridDef lfo{
        TPresetGrid::LFO,
        "sgPreLFO",
        QStringLiteral("LFO"),
        3,
        {QStringLiteral("  1"), QStringLiteral("  2"), QStringLiteral("  3")},
        QColor(0, 0, 0),
        {
            {QStringLiteral("Shape"), [](TPreset &p, int r) -> int & { return p.LFO.at(r).Shape; },
             0, LFO_SHAPE},
            {QStringLiteral("Rate"), [](TPreset &p, int r) -> int & { return p.LFO.at(r).Rate; }, 1,
             LFO_RATE},
            {QStringLiteral("Probability"),
             [](TPreset &p, int r) -> int & { return p.LFO.at(r).Prob; }, 0, PercentTexts(1, 101),
             TPresetRule::LfoProb, QStringLiteral("LFO 3 Probability is always 100%.")},
        }};

    // Dest Val has no fixed list; its entries come per slot from ModDestValPick, and changing
    // Destination resets it.
    TPresetGridDef mod{
        TPresetGrid::Mod,
        "sgPreMod",
        QStringLiteral("MOD"),
        8,
        {QStringLiteral("  1"), QStringLiteral("  2"), QStringLiteral("  3"), QStringLiteral("  4"),
         QStringLiteral("  5"), QStringLiteral("  6"), QStringLiteral("  7"),
         QStringLiteral("  8")},
        QColor(0, 128, 128),
        {
            {QStringLiteral("Source"),
             [](TPreset &p, int r) -> int & { return p.Mods.at(r).Source; }, 0, MOD_SOURCE},
            {QStringLiteral("Mod Amt"),
             [](TPreset &p, int r) -> int & { return p.Mods.at(r).Amount; }, 0,
             PercentTexts(1, 101)},
            {QStringLiteral("Destination"),
             [](TPreset &p, int r) -> int & { return p.Mods.at(r).Dest; }, 0, destinations,
             TPresetRule::ModDest},
            {QStringLiteral("Dest Val"),
             [](TPreset &p, int r) -> int & { return p.Mods.at(r).Offset; }, 0, QStringList(),
             TPresetRule::ModDestVal},
        }};

    // The order must follow the TPresetGrid values, because PresetGridDef indexes this array by
    // the enum.
    return {drone, pad, motif, lfo, mod};
}

// Destinations 0 to MAX_PARAM_DEST have a DESTPARAM range; the others use the MIDI port and
// channel list.
bool IsParamDest(int dest) {
    return dest >= 0 && dest <= MAX_PARAM_DEST;
}

// The column of a data cell, or nullptr for a fixed cell or one outside the grid.
const TPresetColumn *DataColumn(TPresetGrid grid, int row, int col) {
    const TPresetGridDef &def = PresetGridDef(grid);
    if (row < 1 || row > def.Rows || col < 1 || col > int(def.Columns.size()))
        return nullptr;
    return &def.Columns[std::size_t(col - 1)];
}

// Layer fields are read through the same accessors that write them.
int FieldValue(const TPresetColumn &c, const TPreset &p, int row) {
    // The cast only lets the non-const accessor be called; the value is read and never written
    // here.
    return c.Field(const_cast<TPreset &>(p), row);
}

} // namespace

// Built on the first call and shared by every later one.
const std::array<TPresetGridDef, PRESET_GRID_COUNT> &PresetGridDefs() {
    static const std::array<TPresetGridDef, PRESET_GRID_COUNT> defs = BuildDefs();
    return defs;
}

// Falls back to the trimmed title, so "Vel-Hi" names itself while " Low" is named "Vel-Low". A
// column out of range gives an empty string.
QString PresetColumnName(TPresetGrid grid, int col) {
    const TPresetGridDef &def = PresetGridDef(grid);
    if (col < 1 || col > int(def.Columns.size()))
        return QString();
    const TPresetColumn &c = def.Columns[std::size_t(col - 1)];
    return c.Name.isEmpty() ? c.Title.trimmed() : c.Name;
}

// Calling PresetGridDefs builds the tables now rather than on the first cell request.
void PresetTableLookupFill() {
    PresetGridDefs();
}

const TPresetGridDef &PresetGridDef(TPresetGrid grid) {
    return PresetGridDefs()[std::size_t(grid)];
}

// Paired with ModDestValFirst: entry k of this list stands for ModDestValFirst(dest) + k, for
// Min..Max numbers or, for other destinations, the MIDI list from 0.
QStringList ModDestValPick(int dest) {
    if (!IsParamDest(dest))
        return MIDI_PORT_CHAN;
    return NumberTexts(DESTPARAM[dest].Min, DESTPARAM[dest].Max);
}

int ModDestValFirst(int dest) {
    return IsParamDest(dest) ? DESTPARAM[dest].Min : 0;
}

// Column 0 gives the layer and row labels. A data column gives its title and entries. Dest Val has
// no list of its own, so it gets both kinds it can draw from, with the numbers as 0 to 127.
QStringList PresetColumnTexts(TPresetGrid grid, int col) {
    const TPresetGridDef &def = PresetGridDef(grid);
    if (col == 0)
        return QStringList{def.Layer} + def.RowLabels;
    if (col < 1 || col > int(def.Columns.size()))
        return QStringList();
    const TPresetColumn &c = def.Columns[std::size_t(col - 1)];
    QStringList texts = QStringList{c.Title} + c.Pick;
    if (c.Rule == TPresetRule::ModDestVal)
        texts << MIDI_PORT_CHAN << NumberTexts(0, 127);
    return texts;
}

// Row 0 and column 0 are the fixed title and label cells, and cells past the table's size are
// blank.
QString PresetCellText(const TPreset &p, TPresetGrid grid, int row, int col) {
    const TPresetGridDef &def = PresetGridDef(grid);
    if (row == 0 && col == 0)
        return def.Layer;
    if (row == 0)
        return col <= int(def.Columns.size()) ? def.Columns[std::size_t(col - 1)].Title : QString();
    if (col == 0)
        return row <= def.Rows ? def.RowLabels.value(row - 1) : QString();
    const TPresetColumn *c = DataColumn(grid, row, col);
    if (!c)
        return QString();
    switch (c->Rule) {
    case TPresetRule::SharedMotif:
        if (row == 2)
            return QString();
        break;
    case TPresetRule::LfoProb:
        if (row == 3)
            return c->Pick.value(100);
        break;
    case TPresetRule::ModDestVal: {
        // The stored offset is clamped to the destination's range before lookup, so with a range
        // of 0 to 127 a stored 200 shows "127". A non-parameter destination is not clamped, and a
        // value outside its list shows as a plain number through PickText.
        const TMod &mod = p.Mods.at(std::size_t(row));
        int shown = mod.Offset;
        if (IsParamDest(mod.Dest))
            shown = std::clamp(shown, DESTPARAM[mod.Dest].Min, DESTPARAM[mod.Dest].Max);
        return PickText(ModDestValPick(mod.Dest), ModDestValFirst(mod.Dest), shown);
    }
    default:
        break;
    }
    return PickText(c->Pick, c->First, FieldValue(*c, p, row));
}

// Fixed cells have no list. Dest Val gives the list of this slot's current destination.
QStringList PresetCellPick(const TPreset &p, TPresetGrid grid, int row, int col) {
    const TPresetColumn *c = DataColumn(grid, row, col);
    if (!c)
        return QStringList();
    if (c->Rule == TPresetRule::ModDestVal)
        return ModDestValPick(p.Mods.at(std::size_t(row)).Dest);
    return c->Pick;
}

// Fixed and outside cells return the default, Ignored. Text is matched whole and without regard to
// case.
TCellCommit CommitPresetCell(TPreset &p, TPresetGrid grid, int row, int col, const QString &text) {
    const TPresetColumn *c = DataColumn(grid, row, col);
    if (!c)
        return {};
    if ((c->Rule == TPresetRule::SharedMotif && row == 2) ||
        (c->Rule == TPresetRule::LfoProb && row == 3))
        return {TCommitResult::Refused, c->Refusal};

    // The list is the edited row's own: for "Dest Val" the one of this slot's destination.
    const int i = PickIndex(PresetCellPick(p, grid, row, col), text);
    if (i < 0)
        return {TCommitResult::NotInList, QString()};
    switch (c->Rule) {
    case TPresetRule::SharedMotif:
        // One line value holds it; whichever motif is written back last must carry it.
        c->Field(p, 1) = c->First + i;
        c->Field(p, 2) = c->First + i;
        break;
    case TPresetRule::ModDest: {
        TMod &mod = p.Mods.at(std::size_t(row));
        mod.Dest = c->First + i;
        // The offset moves to the new destination's first value, so it lies inside the list the
        // cell will now show.
        mod.Offset = ModDestValFirst(mod.Dest);
        break;
    }
    // The index counts from the destination's first value, e.g. Min 10 and the third entry store
    // 12.
    case TPresetRule::ModDestVal: {
        TMod &mod = p.Mods.at(std::size_t(row));
        mod.Offset = ModDestValFirst(mod.Dest) + i;
        break;
    }
    // Plain columns store First + index, e.g. "Patt" with First 1 and entry "5" at index 4 stores
    // 5.
    default:
        c->Field(p, row) = c->First + i;
        break;
    }
    return {TCommitResult::Stored, QString()};
}

// Edits the device session's current preset, not the session a model shows. It gives Ignored when
// edits are locked or the device session is not the one shown.
TCellCommit CommitPresetEdit(TWorkspace &workspace, TPresetGrid grid, int row, int col,
                             const QString &text) {
    if (workspace.EditLocked() || !workspace.ShowsDeviceSession())
        return {};
    TPreset &preset = workspace.DeviceSession().Presets.at(std::size_t(workspace.CurPreset()));
    const TCellCommit result = CommitPresetCell(preset, grid, row, col, text);
    if (result.Result == TCommitResult::Stored) {
        const TPresetColumn *c = DataColumn(grid, row, col);
        // simplified() collapses the title's padding, so MOTIF with " Low" reads "MOTIF Low".
        const QString what =
            (PresetGridDef(grid).Layer + QLatin1Char(' ') + (c ? c->Title : QString()))
                .simplified();
        // The step object stays alive across ElementEdited and ends at the close of this block.
        TEditStep step(workspace,
                       QStringLiteral("Set %1 of %2")
                           .arg(what, ElementLabel(TElementKind::Preset, workspace.CurPreset())));
        workspace.ElementEdited(TElementKind::Preset);
    }
    return result;
}
