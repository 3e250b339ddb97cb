#pragma once
// A home folder for one test program and the processes it starts.
//
// The module keeps its drive folders under the home folder unless told
// otherwise, and Qt keeps caches and settings there: a test must never read
// what an earlier run or another user left, nor leave anything behind. The
// first program of a run makes a fresh folder and names it in
// VRUNDA_TEST_HOME; programs it starts find that name and share the folder,
// as two processes of one user share a home. The program that made it removes
// it at the end.
#include <QByteArray>
#include <QString>

namespace test_support {

class PrivateHome {
public:
    PrivateHome();
    ~PrivateHome();
    PrivateHome(const PrivateHome&) = delete;
    PrivateHome& operator=(const PrivateHome&) = delete;

    const QString& path() const { return path_; }

private:
    QString path_;
    bool owned_ = false;
};

} // namespace test_support
