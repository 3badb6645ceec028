// A league of eight players in a temporary data directory, driven through the
// real forms, with the course library of that directory at hand.
#pragma once

#include <QTemporaryDir>
#include <QtGlobal>
#include <string>

#include "../engine/course_fixture.h"
#include "../engine/league_fixture.h"
#include "courses/course_library.h"
#include "gui_harness.h"

namespace scorvale::test {

struct CourseLeague {
    CourseLeague() {
        app.messenger = &messenger;
        app.league = makeLeague(8, 20, 113.0F, 0.8F);
        app.league.dataDir = slashed(dir.path());
    }
    std::string path(const char* name) const { return app.league.dataDir + name; }
    std::string libraryPath() const { return app.league.dataDir + courseLibraryFileName; }
    void writeLibrary(const CourseLibrary& library) const {
        if (!saveCourseLibrary(app.league.dataDir, library)) qFatal("course library not saved");
    }
    CourseLibrary savedLibrary() const {
        LoadedCourseLibrary loaded = loadCourseLibrary(app.league.dataDir);
        if (loaded.damage) qFatal("%s", loaded.damage->text.c_str());
        return loaded.library;
    }
    QTemporaryDir dir;
    gui::App app;
    ScriptedMessenger messenger;
    Driver driver{app};
};

}  // namespace scorvale::test
