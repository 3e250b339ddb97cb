/*
 * Checks IniFile, which reads and edits Windows-style ini files with names matched in any case and
 * writes each change straight to disk. The fixture gives every test its own temporary folder and
 * helpers that write and read raw bytes. The tests can then compare whole files byte for byte and
 * show exactly which lines an edit touches, which line ends and code page it keeps, and which
 * names it refuses.
 */
#include "os/ini_file.h"
#include "support/scoped_env.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class IniFileTest : public ::testing::Test {
protected:
    // Without a valid temporary folder every path below would be meaningless, so the test stops
    // here.
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    QString path(const QString& name) const { return dir_.path() + "/" + name; }

    // An ASSERT in a void helper ends only the helper, not the calling test. The bytes reach disk
    // when QFile closes at the end of the scope.
    void write(const QString& name, const QByteArray& bytes) const
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QByteArray read(const QString& name) const
    {
        QFile file(path(name));
        // A missing file reads as an empty array, so tests can also check that nothing was
        // written.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dir_;
};

// The sample has a comment before any section, blanks around the equals sign and the value, an
// empty value, a quoted value ending in a backslash, a blank line closing CONFIG, a comment inside
// a section and a value holding an equals sign. Every line ends in CRLF.
const QByteArray kDati =
    "; configurazione della sede\r\n"
    "[CONFIG]\r\n"
    "Nome Server = SRV01 \r\n"
    "PercorsoDatabase=\r\n"
    "Percorso Nel Server=\"D:\\archivi\\\"\r\n"
    "\r\n"
    "[Altro]\r\n"
    "; commento\r\n"
    "Chiave=uno=due\r\n";

// Values are trimmed and lose their surrounding quotes. A key is found only in its own section,
// and a comment line is never a key. sections and keys keep the file's order and the spelling
// written in the file.
TEST_F(IniFileTest, ReadsWithoutRegardToCase)
{
    write("dati.ini", kDati);
    const os::IniFile ini(path("dati.ini"));
    const struct {
        const char* section;
        const char* key;
        const char* expected;
    } cases[] = {
        {"CONFIG", "Nome Server", "SRV01"},
        {"config", "NOME SERVER", "SRV01"},
        {"Config", "percorsodatabase", ""},
        {"CONFIG", "Percorso Nel Server", "D:\\archivi\\"}, // quotes dropped
        {"altro", "chiave", "uno=due"},                      // only the first "=" splits
        {"CONFIG", "Chiave", "(default)"},                    // key of another section
        {"Manca", "Nome Server", "(default)"},
        {"Altro", "; commento", "(default)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ini.readString(c.section, c.key, "(default)"), QString(c.expected)) << c.section << "/" << c.key;
    EXPECT_EQ(ini.sections(), (QStringList{"CONFIG", "Altro"}));
    EXPECT_EQ(ini.keys("config"), (QStringList{"Nome Server", "PercorsoDatabase", "Percorso Nel Server"}));
    EXPECT_TRUE(ini.sectionExists("ALTRO"));
    EXPECT_FALSE(ini.sectionExists("Manca"));
}

// Reads from a file that does not exist give the defaults and do not create the file or its
// folder.
TEST_F(IniFileTest, MissingFileReadsAsDefaults)
{
    const os::IniFile ini(path("manca/dati.ini"));
    EXPECT_EQ(ini.readString("CONFIG", "Nome Server"), QString());
    EXPECT_EQ(ini.readInteger("CONFIG", "Porta", 3050), 3050);
    EXPECT_TRUE(ini.sections().isEmpty());
    EXPECT_FALSE(QFile::exists(path("manca/dati.ini")));
}

// Only the key's own line changes. The text before the equals sign keeps its spelling and blanks,
// while the old value's blanks go, so "Nome Server = SRV01 " becomes "Nome Server =SRV02". The
// CRLF ends stay.
TEST_F(IniFileTest, WritesChangeOnlyTheirLine)
{
    write("dati.ini", kDati);
    os::IniFile ini(path("dati.ini"));

    ASSERT_TRUE(ini.writeString("config", "NOME SERVER", "SRV02"));
    QByteArray expected = kDati;
    expected.replace("Nome Server = SRV01 \r\n", "Nome Server =SRV02\r\n");
    EXPECT_EQ(read("dati.ini"), expected);

    // A new key goes after the last key of its section, before the blank line.
    ASSERT_TRUE(ini.writeString("Config", "Lettera Disco Server", "D"));
    // The new line follows the quoted path, the last key of CONFIG, so the blank line still
    // separates it from [Altro].
    expected.replace("\\\"\r\n\r\n", "\\\"\r\nLettera Disco Server=D\r\n\r\n");
    EXPECT_EQ(read("dati.ini"), expected);

    // A new section goes at the end.
    ASSERT_TRUE(ini.writeString("Ditta Rossi", "Directory di lavoro", "C:\\WINDOWS"));
    // The appended section uses the file's CRLF ends and can then be read with its names in lower
    // case.
    expected += "[Ditta Rossi]\r\nDirectory di lavoro=C:\\WINDOWS\r\n";
    EXPECT_EQ(read("dati.ini"), expected);
    EXPECT_EQ(ini.readString("ditta rossi", "directory di lavoro"), "C:\\WINDOWS");
}

// With drive C mapped to the temporary folder, writing through a Windows path creates both the
// missing folder and the file. A file IniFile creates itself gets LF ends. ScopedEnv puts the
// variable back at the end of the test.
TEST_F(IniFileTest, CreatesFileAndFoldersThroughAWindowsPath)
{
    const test_support::ScopedEnv drive("VRUNDA_DRIVE_C", dir_.path().toLocal8Bit());
    os::IniFile ini("c:\\WINDOWS\\trevkan.ini");
    ASSERT_TRUE(ini.writeString("Ditta", "Formato", "xls"));
    ASSERT_TRUE(ini.writeString("Ditta", "Separatore", ";"));
    EXPECT_EQ(read("WINDOWS/trevkan.ini"), QByteArray("[Ditta]\nFormato=xls\nSeparatore=;\n"));
    // The folder now exists under its first spelling; another spelling finds it.
    EXPECT_EQ(os::IniFile("C:\\windows\\TREVKAN.INI").readString("ditta", "formato"), "xls");
}

// The last line has no end. Reading still works, and the append first closes that line with LF
// before adding the new key.
TEST_F(IniFileTest, LineEndsWithoutCarriageReturnAndLastLineWithoutEnd)
{
    write("a.ini", "[S]\nk=1");
    os::IniFile ini(path("a.ini"));
    EXPECT_EQ(ini.readString("s", "K"), "1");
    ASSERT_TRUE(ini.writeString("S", "j", "2"));
    EXPECT_EQ(read("a.ini"), QByteArray("[S]\nk=1\nj=2\n"));
}

// Bytes that are not UTF-8 are read as Windows-1252, and later writes keep that code page while
// every character fits it.
TEST_F(IniFileTest, ReadsWindows1252AndKeepsItWhenItCan)
{
    // "Società" and the euro sign in Windows-1252.
    write("w.ini", "[Ditta]\r\nNome=Societ\xE0 \x80 1\r\n");
    os::IniFile ini(path("w.ini"));
    EXPECT_EQ(ini.readString("Ditta", "Nome"), QString::fromUtf8("Società € 1"));

    ASSERT_TRUE(ini.writeString("Ditta", "Città", QString::fromUtf8("Forlì")));
    EXPECT_EQ(read("w.ini"), QByteArray("[Ditta]\r\nNome=Societ\xE0 \x80 1\r\nCitt\xE0=Forl\xEC\r\n"));

    // A character the code page lacks turns the whole file into UTF-8.
    ASSERT_TRUE(ini.writeString("Ditta", "Nota", QString::fromUtf8("Ω")));
    // The earlier lines are rewritten too, so the file is UTF-8 throughout, and reads still match
    // the accented key in any case.
    EXPECT_EQ(read("w.ini"), QString::fromUtf8("[Ditta]\r\nNome=Società € 1\r\nCittà=Forlì\r\nNota=Ω\r\n").toUtf8());
    EXPECT_EQ(ini.readString("ditta", "città"), QString::fromUtf8("Forlì"));
}

// A new file written with non-ASCII text comes out as UTF-8 with LF ends and reads back unchanged.
TEST_F(IniFileTest, UnicodeTextRoundTripsAsUtf8)
{
    os::IniFile ini(path("u.ini"));
    ASSERT_TRUE(ini.writeString("Sezione", "Descrizione", QString::fromUtf8("Caffè ´ 10 €")));
    EXPECT_EQ(read("u.ini"), QString::fromUtf8("[Sezione]\nDescrizione=Caffè ´ 10 €\n").toUtf8());
    EXPECT_EQ(ini.readString("SEZIONE", "descrizione"), QString::fromUtf8("Caffè ´ 10 €"));
}

// Blanks are trimmed, and 0x and $ both mean hexadecimal. Trailing letters, an empty value, a
// value too large for int and a missing key all give the default.
TEST_F(IniFileTest, ReadsIntegers)
{
    write("n.ini", "[N]\na=42\nb= -7 \nc=0x1F\nd=$10\ne=12abc\nf=\ng=99999999999\n");
    const os::IniFile ini(path("n.ini"));
    const struct {
        const char* key;
        int expected;
    } cases[] = {{"a", 42}, {"b", -7}, {"c", 31}, {"d", 16}, {"e", -1}, {"f", -1}, {"g", -1}, {"h", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(ini.readInteger("n", c.key, -1), c.expected) << c.key;
}

// deleteKey removes only that key's line. eraseSection removes the header and every line of the
// section, including its comment, but keeps the blank line before it.
TEST_F(IniFileTest, DeletesKeysAndSections)
{
    write("d.ini", kDati);
    os::IniFile ini(path("d.ini"));
    ASSERT_TRUE(ini.deleteKey("config", "percorsodatabase"));
    ASSERT_TRUE(ini.eraseSection("ALTRO"));
    EXPECT_EQ(read("d.ini"), QByteArray("; configurazione della sede\r\n"
                                        "[CONFIG]\r\n"
                                        "Nome Server = SRV01 \r\n"
                                        "Percorso Nel Server=\"D:\\archivi\\\"\r\n"
                                        "\r\n"));
    // Nothing to delete leaves the file alone and is no failure.
    EXPECT_TRUE(ini.deleteKey("Manca", "x"));
    // Deleting from a file that does not exist succeeds without creating it.
    EXPECT_TRUE(os::IniFile(path("nessuno.ini")).eraseSection("X"));
    EXPECT_FALSE(QFile::exists(path("nessuno.ini")));
}

// Values holding CRLF, LF or a lone CR must read back exactly without adding lines or sections.
// The file keeps five line ends (the four original lines plus the new key), and the other
// section's value stays 5.
TEST_F(IniFileTest, WrittenTextNeverStartsALineSectionOrKey)
{
    write("trevkan.ini", "[Ditta Demo]\r\nRigheStampaQuery=1\r\n[Altra Ditta]\r\nRigheStampaQuery=5\r\n");
    os::IniFile ini(path("trevkan.ini"));
    const struct {
        const char* value;
    } values[] = {
        {"prima riga\r\n[Altra Ditta]\r\nRigheStampaQuery=3"},
        {"\n[Terza]\nChiave=1\n"},
        {"a capo\rsolo CR"},
    };
    for (const auto& v : values) {
        const QString value = QString::fromUtf8(v.value);
        ASSERT_TRUE(ini.writeString("Ditta Demo", "Note def.", value)) << v.value;
        EXPECT_EQ(ini.readString("ditta demo", "note def."), value) << v.value;
        EXPECT_EQ(ini.sections(), (QStringList{"Ditta Demo", "Altra Ditta"})) << v.value;
        EXPECT_EQ(ini.keys("Ditta Demo"), (QStringList{"RigheStampaQuery", "Note def."})) << v.value;
        EXPECT_EQ(ini.readString("Altra Ditta", "RigheStampaQuery"), "5") << v.value;
        EXPECT_EQ(read("trevkan.ini").count('\n'), 5) << v.value;
    }

    // A line break in a name counts as a blank; a name that would read back
    // as another section or key is refused, and the file stays as it was.
    ASSERT_TRUE(ini.writeString("Ditta Demo", "Note\r\ndef.", "x"));
    // CR and LF each turn into one blank, so the stored key has two blanks between the words.
    EXPECT_EQ(ini.readString("Ditta Demo", "Note  def."), "x");
    const QByteArray before = read("trevkan.ini");
    const struct {
        const char* section;
        const char* key;
    } refused[] = {
        {"Ditta Demo]\n[Altra Ditta", "RigheStampaQuery"},
        {"Ditta]", "k"},
        {"Ditta Demo", "RigheStampaQuery=3"},
        {"Ditta Demo", "\n[Altra Ditta]"},
        {"Ditta Demo", ";commento"},
        {"\r\n", "k"},
    };
    // Each refused section or key name returns false and leaves the file byte for byte as it was.
    // The final read confirms that the other section was never touched.
    for (const auto& r : refused) {
        EXPECT_FALSE(ini.writeString(QString::fromUtf8(r.section), QString::fromUtf8(r.key), "3"))
            << r.section << "/" << r.key;
        EXPECT_EQ(read("trevkan.ini"), before) << r.section << "/" << r.key;
    }
    EXPECT_EQ(ini.readString("Altra Ditta", "RigheStampaQuery"), "5");
}

} // namespace
