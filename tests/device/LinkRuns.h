#pragma once

#include "FetchJob.h"
#include "LinkWait.h"
#include "ScriptedDialogs.h"
#include "Session.h"
#include "StoreJob.h"

#include <gtest/gtest.h>
#include <memory>

// Runs on a link to their end, as the window does them: their notes go to dialogs as message
// boxes (the error notes only with showErrors), a fetch's lines into the session with names and
// values derived.

inline void PresentNotes(TScriptedDialogs &dialogs, const TLinkNotes &notes, bool showErrors) {
    for (const QString &text : NoteTexts(notes, showErrors))
        dialogs.Message(text);
}

inline TFetchResult FetchInto(TZyrnLink &link, TSession &session, TScriptedDialogs &dialogs,
                              bool showErrors) {
    TFetchJob job(link, session);
    EXPECT_TRUE(RunJob(job));
    PresentNotes(dialogs, job.Result().Notes, showErrors);
    TakeLineTexts(job.Session(), session);
    session.BuildNames();
    session.BuildSessionValues(false);
    return job.Result();
}

inline TStoreResult RunStore(std::unique_ptr<TStoreJob> job, TScriptedDialogs &dialogs,
                             bool showErrors) {
    EXPECT_TRUE(RunJob(*job));
    PresentNotes(dialogs, job->Result().Notes, showErrors);
    return job->Result();
}
