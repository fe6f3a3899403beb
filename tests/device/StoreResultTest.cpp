// Which elements a store run reports as failed and in the device's words; the plans it runs.

#include "FakeLinkFixture.h"
#include "FileContent.h"
#include "Session.h"
#include "StoreTexts.h"

namespace {

// SUCCESS to everything except commands starting with one of the refused prefixes.
void RefuseOnly(TFakeTransport &fake, const QStringList &refused) {
    fake.Responder = [refused](const QByteArray &command) { return Accepting(command, refused); };
}

} // namespace

TEST_F(FakeLinkTest, StoreRunsNameEveryFailedElementOnce) {
    Open();
    ShowErrors = false;
    TSession session;

    // A store command, a value line and a store command refused, one in each kind but rhythms.
    // Patterns after 23 are not stored either (the run stops storing after a failure) but they
    // did not fail themselves.
    RefuseOnly(*Fake, {"<STRPre2>", "<Patt23-", "<STRCSeq1>"});
    const TStoreResult whole = SendSession(session);
    EXPECT_EQ(whole.Status, TRunStatus::Done);
    EXPECT_EQ(whole.Failed, (QStringList{"Preset 2", "Pattern 23", "Sequence 1"}));
    EXPECT_EQ(whole.Errors, whole.Failed.size());

    // Into the buffer only: a refused preset and the one chord sequence that is sent.
    RefuseOnly(*Fake, {"<Pre", "<CSeq3-"});
    EXPECT_EQ(StorePresets(session, true, 4).Failed, QStringList{"Preset 5"});
    const TStoreResult chord = StoreMD(session, TElementKind::ChordSeq, false, 2);
    EXPECT_EQ(chord.Failed, QStringList{"Sequence 3"});
    EXPECT_FALSE(chord.Ok());
}

// The one type of what a store run did: the parts of a whole-session send merge into it, and
// what the device did not take is everything of the send order it did not store.
TEST(StoreResultTest, PartsMergeAndWhatWasNotTakenFollows) {
    TStoreResult whole;
    TStoreResult presets;
    presets.Stored = QStringList{"Preset 1", "Preset 2"};
    presets.Failed = QStringList{"Preset 3"};
    presets.Errors = 1;
    presets.Notes << TLinkNote{QStringLiteral("refused"), true};
    TStoreResult patterns;
    patterns.Status = TRunStatus::Broken;
    patterns.Failed = QStringList{"Pattern 21"};
    patterns.Errors = 1;
    TStoreResult rhythms;
    rhythms.Stored = QStringList{"Rhythm 21"};
    whole.Add(presets);
    whole.Add(patterns);
    whole.Add(rhythms);
    EXPECT_EQ(whole.Status, TRunStatus::Broken) << "a later kind that ran to its end keeps it";
    EXPECT_EQ(whole.Errors, 2);
    EXPECT_EQ(whole.Failed, (QStringList{"Preset 3", "Pattern 21"}));
    EXPECT_EQ(whole.Stored, (QStringList{"Preset 1", "Preset 2", "Rhythm 21"}));
    EXPECT_EQ(whole.Notes.size(), 1);
    const QStringList missed = whole.NotTaken(SendOrder());
    EXPECT_EQ(missed.size(), 53 - 3);
    EXPECT_EQ(missed.first(), QStringLiteral("Preset 3"));
    EXPECT_EQ(NoteTexts(whole.Notes, false), QStringList());
    EXPECT_EQ(NoteTexts(whole.Notes, true), QStringList{"refused"});
}

// The device's own words for a refusal ("ERR: ...") are what the user reads of it: in the
// traffic log, in the error log's entry and in the result the command line prints.
TEST_F(FakeLinkTest, TheDevicesWordsForARefusalAreKept) {
    Open();
    ShowErrors = false;
    Fake->Responder = [](const QByteArray &command) {
        return TFakeTransport::Now(command.startsWith("<STRCSeq2>") ? "ERR: flash busy\r\n"
                                                                    : "SUCCESS\r\n");
    };
    TSession session;
    const TStoreResult result = StoreMD(session, TElementKind::ChordSeq, true);
    EXPECT_EQ(result.Failed, QStringList{"Sequence 2"});
    EXPECT_EQ(result.Refusals.value(QStringLiteral("Sequence 2")),
              QStringLiteral("ERR: flash busy"));
    EXPECT_EQ(RefusalLines(result),
              QStringList{QStringLiteral("The ZYRN answered \"ERR: flash busy\" to Sequence 2")});
    EXPECT_EQ(Link->TrafficLog().Lines().count(QStringLiteral("ERR: flash busy")), MAXSENDERR);
    EXPECT_TRUE(ReadText(Link->ErrorLogPath())
                    .contains(QStringLiteral("ERROR: Sequence02 returned message ERR: flash busy\n"
                                             "Save Sent Failed<CSeq2-")));
}

// A send of only what differs is the whole send's plan filtered: the elements not named are
// passed over, what only goes to the buffer stays, and only the kinds stored are read back.
TEST(StorePlanTest, OnlyWhatDiffersFiltersTheWholeSendsPlan) {
    const QStringList changed{"Pattern 23", "Preset 8"};
    const TStorePlan whole = SessionPlan(false, 0);
    EXPECT_EQ(whole.Count(), SessionElementCount());
    const TStorePlan only = whole.Only(changed);
    QStringList names;
    for (const TPlannedRun &run : only.Runs)
        for (const TPlannedElement &element : run.Elements)
            names << element.Name() + QLatin1Char(' ') + element.StoreCommand;
    EXPECT_EQ(names, (QStringList{"Preset 8 <STRPre8>", "Pattern 23 <STRPatt23>"}));
    EXPECT_EQ(only.StoredKinds(),
              (std::vector<TElementKind>{TElementKind::Preset, TElementKind::Pattern}));
    // Shift held: the current preset goes to the buffer, no preset is stored or read back.
    const TStorePlan shift = SessionPlan(true, 2).Only(changed);
    ASSERT_EQ(shift.Runs.front().Elements.size(), 1u);
    EXPECT_EQ(shift.Runs.front().Elements.front().Name(), QStringLiteral("Preset 3"));
    EXPECT_TRUE(shift.Runs.front().Elements.front().StoreCommand.isEmpty());
    EXPECT_EQ(shift.StoredKinds(), std::vector<TElementKind>{TElementKind::Pattern});
    EXPECT_TRUE(SessionPlan(false, 0).Only({}).StoredKinds().empty());
    EXPECT_TRUE(BufferPlan().StoredKinds().empty());
}
