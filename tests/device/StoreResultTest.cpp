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
    Link->Settings().ShowErrors = false;
    TSession session;

    // A store command, a value line and a store command refused, one in each kind but rhythms.
    // Patterns after 23 are not stored either (the run stops storing after a failure) but they
    // did not fail themselves.
    RefuseOnly(*Fake, {"<STRPre2>", "<Patt23-", "<STRCSeq1>"});
    const TStoreResult whole = Link->SendSession(session, false, 0);
    EXPECT_EQ(whole.Status, TRunStatus::Done);
    EXPECT_EQ(whole.Failed, (QStringList{"Preset 2", "Pattern 23", "Sequence 1"}));
    EXPECT_EQ(whole.Errors, whole.Failed.size());

    // Into the buffer only: a refused preset and the one chord sequence that is sent.
    RefuseOnly(*Fake, {"<Pre", "<CSeq3-"});
    EXPECT_EQ(Link->StorePresets(session, true, 4).Failed, QStringList{"Preset 5"});
    const TStoreResult chord = Link->StoreClick(session, TElementKind::ChordSeq, true, 2);
    EXPECT_EQ(chord.Failed, QStringList{"Sequence 3"});
    EXPECT_FALSE(chord.Ok());
}
