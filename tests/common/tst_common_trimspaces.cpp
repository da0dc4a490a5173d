/*
 * Checks that TrimSpaces removes only space characters from both ends of a string, in place, and
 * leaves tabs, line ends and inner spaces as they are.
 */
#include "common/TrimSpaces.h"

#include <QTest>

using namespace jvane;

class TestTrimSpaces : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void trims_data();
    void trims();
};

void TestTrimSpaces::trims_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("trimmed");
    QTest::newRow("blanks both sides") << "  abc  " << "abc";
    QTest::newRow("blank inside stays") << "a b" << "a b";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("three blanks") << "   " << "";
    QTest::newRow("tab is no blank") << "\tabc " << "\tabc";
    QTest::newRow("inner blanks, outer ones go") << " a  b " << "a  b";
    QTest::newRow("line end stays") << "name\r\n  " << "name\r\n";
}

void TestTrimSpaces::trims()
{
    QFETCH(QString, text);
    QFETCH(QString, trimmed);
    // TrimSpaces changes its argument, so the fetched text is compared after the call; a string of
    // spaces alone becomes empty.
    TrimSpaces(text);
    QCOMPARE(text, trimmed);
}

QTEST_GUILESS_MAIN(TestTrimSpaces)
#include "tst_common_trimspaces.moc"
