#include "app/MainWindow.h"
#include "core/AppState.h"
#include "data/ServerStudy.h"
#include "support/Files.h"
#include "support/MessageLog.h"
#include "support/StudyFixture.h"
#include "support/Widgets.h"

#include <QDirIterator>

// No password reaches what the tool or the program says or writes: every command that takes a
// study, given a URI whose password is in no use (no server there, a wrong one, an escape libpq
// cannot read) or the right one. Runs on the test server (ZK_TEST_SERVER), where the role
// zk_password alone must give its password. Every password here starts "Qx7".
class TestSecrets : public QObject {
    Q_OBJECT

    QTemporaryDir m_work; // the tool's home, working folder and outputs: every file it may write
    StudyFixture *m_study = nullptr;
    QString m_file; // a file study to copy from

    static QString socket() { return qEnvironmentVariable("ZK_TEST_SERVER"); }
    QString uri(const QString &kind) const {
        const QString database = StudyFixture::databaseOf(m_study->path());
        if (kind == "no server") {
            return "postgresql://someone:Qx7nowhere%21@/lab?host=" + m_work.filePath("nonexistent") +
                   "&password=Qx7param";
        }
        if (kind == "malformed escape") {
            return "postgresql://zk_password:Qx7%zzbad@/" + database + "?host=" + socket();
        }
        return QStringLiteral("postgresql://zk_password:%1@/%2?host=%3")
            .arg(kind == "wrong password" ? "Qx7wrong" : "Qx7right", database, socket());
    }
    // Where the marker stands in a file's name or bytes under the work folder; "" when nowhere.
    QString fileHolding(const QByteArray &marker) const {
        QDirIterator files(m_work.path(),
                           QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            if (path.contains(marker) || (files.fileInfo().isFile() && fileBytes(path).contains(marker))) {
                return path;
            }
        }
        return QString();
    }

private slots:
    void initTestCase() {
        for (const char *folder : {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"}) {
            QVERIFY(QDir().mkpath(m_work.filePath(folder)));
            qputenv(folder, QFile::encodeName(m_work.filePath(folder)));
        }
        QVERIFY(QDir::setCurrent(m_work.path()));
        m_study = new StudyFixture;
        m_study->addSubject(1, "Ana");
        m_study->release();
        const QString database = StudyFixture::databaseOf(m_study->path());
        StudyFixture::serverAdmin("postgres", "DO $$ BEGIN CREATE ROLE zk_password LOGIN; EXCEPTION WHEN "
                                              "duplicate_object THEN NULL; END $$");
        QCOMPARE(StudyFixture::serverAdmin(database, "ALTER ROLE zk_password PASSWORD 'Qx7right'; GRANT ALL "
                                                     "ON ALL TABLES IN SCHEMA public TO zk_password"),
                 QString());
        m_file = m_work.filePath("file.sqlite");
        Study::create(m_file);
        QVERIFY(copyLegacyStudy(m_work.path()) != QString());
    }
    void cleanupTestCase() { delete m_study; }

    // What libpq and the engines may quote: a URI whole, its parameters, a connection string.
    void textsLoseEveryPassword_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("uri");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a quoted URI") << R"(in URI: "postgresql://u:Qx7pw@[::1]x/db")" << QString()
                                      << QString() << R"(in URI: "postgresql://[::1]x/db")";
        QTest::newRow("a password holding '@'")
            << "postgresql://u:Qx7p@ss@host/db" << QString() << QString() << "postgresql://host/db";
        QTest::newRow("a connection string")
            << R"(password='Qx7 \'pw' host=h)" << QString() << QString() << "password=*** host=h";
        QTest::newRow("decoded") << R"(token: "Qx7!pw")"
                                 << "postgresql://u:Qx7%21pw@h/db" << QString() << R"(token: "***")";
        QTest::newRow("a piece of an unescaped password")
            << R"(host name "Qx7word")"
            << "postgresql://u:Qx7p@Qx7word@h/db" << QString() << R"(host name "***")";
        QTest::newRow("given apart") << "for Qx7given" << QString() << "Qx7given"
                                     << "for ***";
        QTest::newRow("too short to take out") << R"(token "Qx7")"
                                               << "postgresql://u:Qx7@h/db" << QString() << "***";
    }
    void textsLoseEveryPassword() {
        QFETCH(QString, text);
        QFETCH(QString, uri);
        QFETCH(QString, password);
        QTEST(ServerStudy::withoutSecrets(text, uri, password), "expected");
    }

    void noPasswordIsShownOrWrittenByTheTool_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("command");
        const QStringList commands{"report --subject 2 --pdf OUT/r.pdf STUDY",
                                   "stimulus add STUDY --subject 1 --cell 1 --experiment 1",
                                   "stimulus delete STUDY --subject 2 --cell 1 --experiment 1",
                                   "map STUDY --png OUT/m.png --csv OUT/m.csv",
                                   "sites STUDY --subject 1 --tsv OUT/s.tsv --nifti OUT/s.nii.gz",
                                   "calibrate STUDY --subject 1 --series OUT --landmarks 9,9,9:1,9,9:5,5,5",
                                   "normalise STUDY --subject 1",
                                   "group-map STUDY --nifti OUT/g.nii.gz",
                                   "export STUDY OUT/tsv --format tsv",
                                   "export STUDY OUT/bids --format nibs-bids",
                                   "export-drawings STUDY OUT/drawings",
                                   "copy-study STUDY OUT/copy.sqlite",
                                   "copy-study FILE STUDY",
                                   "new-study STUDY",
                                   "backup STUDY",
                                   "import-mdb LEGACY STUDY"};
        for (const char *kind : {"no server", "wrong password", "malformed escape", "right password"}) {
            for (const QString &command : commands) {
                QTest::addRow("%s: %s", kind, qPrintable(command)) << kind << command;
            }
        }
    }
    void noPasswordIsShownOrWrittenByTheTool() {
        QFETCH(QString, kind);
        QFETCH(QString, command);
        static int row = 0;
        const QString out = m_work.filePath(QStringLiteral("out%1").arg(++row));
        QVERIFY(QDir().mkpath(out));
        QStringList arguments = command.split(' ');
        arguments.replaceInStrings("STUDY", uri(kind))
            .replaceInStrings("OUT", out)
            .replaceInStrings("FILE", m_file)
            .replaceInStrings("LEGACY", m_work.filePath("legacy-study.mdb"));
        QString said;
        const int code = runProgram({}, arguments, &said);
        QVERIFY2(!said.contains("Qx7"), qPrintable(said));
        QCOMPARE(fileHolding("Qx7"), QString());
        if (kind != "right password") {
            QVERIFY2(code != 0 && said.contains("zokorvane-tool: "), qPrintable(said));
        }
    }

    // The window names the study by database and host in what it says, its title and status bar.
    void noPasswordIsShownByTheProgram_data() {
        QTest::addColumn<QString>("kind");
        for (const char *kind : {"no server", "wrong password", "malformed escape", "right password"}) {
            QTest::newRow(kind) << kind;
        }
    }
    void noPasswordIsShownByTheProgram() {
        QFETCH(QString, kind);
        MessageLog messages;
        AppState state;
        MainWindow window(state);
        QCOMPARE(window.openStudy(uri(kind)), kind == "right password");
        const QString shown = messages.texts().join('\n') + window.windowTitle() +
                              labelText(&window, "Panel1") + labelText(&window, "Panel2");
        QVERIFY2(!shown.contains("Qx7"), qPrintable(shown));
        if (kind == "right password") {
            QCOMPARE(labelText(&window, "Panel1"),
                     "Data Base: " + StudyFixture::databaseOf(m_study->path()) + " on " + socket());
        } else {
            QVERIFY(!messages.isEmpty());
        }
    }
};

QTEST_MAIN(TestSecrets)
#include "tst_secrets.moc"
