// Which elements a store run reports as failed.

#include "FakeLinkFixture.h"
#include "Session.h"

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
