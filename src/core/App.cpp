#include "core/App.h"

#include "core/FileMethods.h"
#include "core/StringFunctions.h"
#include "core/Utilities.h"
#include "platform/Dialogs.h"
#include "platform/Runtime.h"
#include "platform/TextFile.h"

#include <cassert>
#include <stdexcept>

namespace {

App* theApp = nullptr;

const QString kOptionsFileName = QStringLiteral("VantrelOptions.txt");

struct TableDef {
    const char* name;
    const char* columns; // definitions after the key, joined by ","
    bool key;
};

// The tables the exports read, in the order they are created.
const TableDef kTables[] = {
    {"MeAnd23W_ICW", "id1 varchar,id2 varchar,totalCM float,percent_shared float,GF_Sync varchar", true},
    {"GM_Match",
     "kita varchar,kitb varchar,largest float,x_largest float,x_shared float,shared float,gen "
     "float,matchdate bigint",
     true},
    {"GM_Kit",
     "kit_num varchar,name varchar,sex varchar,WTId integer,WTNameID varchar,email varchar,id_ged varchar,"
     "mtHaplo varchar,YHaplo varchar,familyID integer,gedID integer,k2 integer,kittype integer,Source "
     "varchar",
     true},
    {"GM_ICW", "kita varchar,kitb varchar,totalCM float", false},
    {"GM_Segment",
     "kita varchar,kitb varchar,chromosome integer,cm float,p1 integer,p2 integer,snps integer,created_date "
     "varchar",
     true},
    {"MeAnd23W_FIANew",
     "loginUsername varchar,Chromosome varchar,StartPoint varchar,EndPoint varchar,GeneticDistance varchar,"
     "SNPs varchar,Full integer,ShareID1 varchar,ShareID varchar,created_date varchar,sync varchar",
     true},
    {"MH_ICW",
     "id1 varchar,id2 varchar,totalCM float,percent_shared float,num_segments integer,triTotalCM float,"
     "triSegments integer,GF_Sync varchar",
     true},
    {"MH_Ancestors",
     "TreeId integer,matchid varchar,surname varchar,given varchar,birthdate varchar,deathdate varchar,"
     "birthplace varchar,deathplace varchar,relid varchar,personId varchar,fatherId varchar,motherId varchar,"
     "gender varchar,dnaLink varchar",
     true},
    {"VantrelTree",
     "name varchar,treeid varchar,treeurl varchar,basePersonId varchar,CreateDate bigint,UpdateDate bigint,"
     "matchID varchar,source varchar",
     true},
    {"VantrelIndividual",
     "treeid integer,matchid varchar,surname varchar,given varchar,birthdate varchar,deathdate varchar,"
     "birthplace varchar,deathplace varchar,sex varchar,relid varchar,personId varchar,fatherId varchar,"
     "motherId varchar,spouseId varchar,source varchar,created_date varchar,birthdt1 bigint,birthdt2 bigint,"
     "deathdt1 bigint,deathdt2 bigint",
     true},
    {"FTDNA_ICW2",
     "eKitKit varchar,eKitMatch1 varchar,eKitMatch2 varchar,created_date varchar,GF_Sync varchar", true},
    {"FTDNA_Chromo2",
     "eKit1 varchar,eKit2 varchar,chromosome integer,cmfloat float,p1 integer,p2 integer,snpsI integer,"
     "created_date varchar,GF_Sync varchar",
     true},
    {"FTDNA_Matches2",
     "eKit1 varchar,eKit2 varchar,Name varchar,MatchPersonName varchar,Prefix varchar,FirstName varchar,"
     "MiddleName varchar,LastName varchar,Suffix varchar,Email varchar,HasFamilyTree varchar,ThirdParty "
     "varchar,"
     "Note varchar,Female varchar,contactId varchar,AboutMe varchar,PaternalAncestorName varchar,"
     "MaternalAncestorName varchar,strRbdate varchar,Relationship varchar,strRelationshipRange varchar,"
     "strSuggestedRelationship varchar,strRelationshipName varchar,totalCM varchar,userSurnames varchar,"
     "longestCentimorgans varchar,ydnaMarkers varchar,mtDNAMarkers varchar,yHaplo varchar,mtHaplo varchar,"
     "isxMatch varchar,ffBack varchar,bucketType varchar,nRownum varchar,familyTreeUrl varchar,"
     "created_date varchar,icw_date bigint,icw_tree bigint,totalCMf float,longestCentimorgansf float,"
     "GF_Sync varchar",
     true},
    {"MH_Chromo",
     "guid varchar,guid1 varchar,guid2 varchar,chromosome integer,cm float,start integer,end integer,"
     "snps integer,startrs varchar,endrs varchar,GF_Sync varchar",
     true},
    {"MH_Match",
     "kitId integer,guid varchar,name varchar,first_name varchar,last_name varchar,age varchar,"
     "birth_place varchar,gender varchar,country varchar,creatorid varchar,contact varchar,manager varchar,"
     "contact_manager varchar,status varchar,estimated_relationship varchar,totalCM float,percent_shared "
     "float,"
     "num_segments integer,largestCM float,has_tree integer,tree_size integer,tree_url varchar,"
     "person_url varchar,smart_matches integer,shared_surnames varchar,surnames varchar,notes varchar,"
     "CreatedDate varchar,icwRunDate varchar,icwcMlow float,triagRunDate varchar,treeRunDate varchar,"
     "chromoRunDate varchar,gmUploadDate varchar,testid varchar,matchid varchar,GF_Sync varchar",
     true},
    {"Ancestry_ICW",
     "matchid varchar,icwid varchar,created_date varchar,sharedCentimorgans float,confidence float,"
     "meiosis integer,numSharedSegments integer",
     true},
    {"Ancestry_matchTrees",
     "matchid varchar,surname varchar,given varchar,birthdate varchar,deathdate varchar,birthplace varchar,"
     "deathplace varchar,relid varchar,personId varchar,fatherId varchar,motherId varchar,source varchar,"
     "created_date varchar,loginUsername varchar,sync varchar,birthdt1 bigint,birthdt2 bigint,deathdt1 "
     "bigint,"
     "deathdt2 bigint,subjectGender varchar",
     true},
    {"Ancestry_matchGroups",
     "testGuid varchar,matchGuid varchar,matchTestDisplayName varchar,matchTestAdminDisplayName varchar,"
     "matchTreeNodeCount integer,groupName varchar,confidence float,sharedCentimorgans float,"
     "fetchedSegmentInfo integer,totalSharedCentimorgans float,longestSegmentCentimorgans float,"
     "sharedSegment integer,lastLoggedInDate varchar,starred varchar,viewed varchar,matchTreeIsPrivate "
     "varchar,"
     "hasHint varchar,note varchar,userPhoto varchar,matchTreeId varchar,treeId varchar,"
     "matchMemberSinceYear varchar,created_date varchar,icwRunDate varchar,treeRunDate varchar,"
     "matchRunDate varchar,loginUsername varchar,sync varchar,matchTestAdminUcdmId varchar,GF_Sync varchar,"
     "paternal integer,maternal integer,subjectGender varchar,meiosisValue integer,parentCluster varchar",
     true},
    {"Ancestry_MatchProfile",
     "matchGuid varchar,matchUcdmid varchar,matchName varchar,managedUcdmid varchar,managedName varchar,"
     "displayGender varchar,photoUrl varchar,created_date varchar",
     true},
    {"MeAnd23W_Relatives",
     "loginUsername varchar,psid varchar,Name varchar,Sex varchar,BirthYear varchar,Relationship varchar,"
     "PredictedRelationship varchar,PredictedRange varchar,DNAShared varchar,SegmentsShared varchar,"
     "MaternalHaplogroup varchar,PaternalHaplogroup varchar,Birthplace varchar,Residence varchar,"
     "Ancestry varchar,FamilySurnames varchar,FamilyLocations varchar,Notes varchar,SharingStatus varchar,"
     "IntroductionStatus varchar,can_resend varchar,resend_date varchar,added varchar,patsid varchar,"
     "matside varchar,rel_user varchar,rel_alg varchar,img varchar,eiid varchar,ehid varchar,eid varchar,"
     "first varchar,last varchar,visible varchar,url varchar,disc varchar,created_date varchar,"
     "icw_date varchar,sync varchar",
     true},
};

QString createTableStatement(const TableDef& t) {
    QString defs = QString::fromLatin1(t.columns);
    if (t.key)
        defs.prepend(QStringLiteral("Id integer primary key autoincrement not null,"));
    return QStringLiteral("CREATE TABLE if not exists ") + QString::fromLatin1(t.name) +
           QStringLiteral(" (") + defs + QStringLiteral(" );");
}

} // namespace

QString FileType::FilterText() const {
    QStringList patterns;
    for (const QString& ext : Extensions)
        patterns << QStringLiteral("*.") + ext;
    return Name + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

App::App() {
    assert(!theApp);
    theApp = this;
    MajorVersion = 2021;
    MinorVersion = 1;
    BugVersion = 0;
    NonReleaseVersion = 0;
    StageCode = 3;
    ShortVersion = QStringLiteral("2021.1.0");
    PackageInfo = QStringLiteral("Vantrel Vuzazir");
    LongVersion = QStringLiteral("Vantrel Vuzazir 2021.1.0");
}

App::~App() {
    if (theApp == this)
        theApp = nullptr;
}

App& App::Instance() {
    assert(theApp);
    return *theApp;
}

bool App::Exists() {
    return theApp != nullptr;
}

void App::ConnectWindow(std::function<AppWindow&()> window) {
    window_ = std::move(window);
}

AppWindow& App::Window() {
    if (!window_)
        throw std::logic_error("no window is connected to the application");
    return window_();
}

// ------------------------------------------------------------------ events

void App::Event_Activate() {
    IsAppActive = true;
}

void App::Event_Deactivate() {
    IsAppActive = false;
}

void App::Event_Open() {
    InitializeApp();
    GetDefaultFolder();
    CreateOptionsFile();
    LoadOptions();
    GetDBFileLocation();
    while (!isConnected) {
        isConnected = OpenDatabase();
        if (!isConnected) {
            if (YesNoQuit(QStringLiteral("Database Open Issue"),
                          QStringLiteral("Unable to open database.  Do you want to try again?"),
                          QStringLiteral("If No then the app will close."), QStringLiteral("Yes"),
                          QStringLiteral("Quit"), QString())) {
                Options->CurrentDatabase.clear();
                isConnected = OpenDatabase();
            } else {
                DeleteOptionsFile();
                platform::Quit();
            }
        }
        platform::YieldPoint();
    }
}

bool App::Event_UnhandledException(const QString& message) {
    const QString eol = platform::EndOfLine();
    Utilities::ShowMsg(
        Window(), QStringLiteral("An unexpected error has been encountered and the app needs to shut down.  "
                                 "Insure that one of the files is not open in another app.") +
                      eol + eol + message);
    DeleteOptionsFile();
    platform::Quit();
}

void App::InitializeApp() {
    AllowAutoQuit = true;
    Options = std::make_unique<UserOptions>();
    dbType = FileType{
        QStringLiteral("database/db"), QStringLiteral("db"), QStringLiteral("db"), {QStringLiteral("db")}};
    csvType = FileType{QStringLiteral("comma separated values/csv"),
                       QStringLiteral("csv"),
                       QStringLiteral("csv"),
                       {QStringLiteral("csv")}};
    textType = FileType{QStringLiteral("text file/txt"),
                        QStringLiteral("TXT"),
                        QStringLiteral("txt"),
                        {QStringLiteral("txt")}};
}

// ------------------------------------------------------------------ settings and folders

platform::FileRef App::GetDefaultFolder() {
    try {
        const QString documents = platform::DocumentsFolderPath();
        if (documents.isEmpty())
            throw platform::IOError(QStringLiteral("No documents folder"));
        platform::FileRef folder =
            platform::FileRef::FromNativePath(documents).Child(QStringLiteral("Corvane"));
        if (!folder.Exists())
            folder.CreateAsFolder();
        return folder;
    } catch (const std::exception&) {
        Utilities::ShowMsg(Window(), QStringLiteral("GetDefaultFolder error"));
        platform::Quit();
    }
}

platform::FileRef App::GetOutputtFolder() {
    try {
        platform::FileRef stored =
            platform::FileRef::FromNativePath(Options ? Options->OutputFolder : QString());
        if (stored.Exists())
            return stored;
        const QString documents = platform::DocumentsFolderPath();
        if (documents.isEmpty())
            throw platform::IOError(QStringLiteral("No documents folder"));
        platform::FileRef folder =
            platform::FileRef::FromNativePath(documents).Child(QStringLiteral("Corvane"));
        if (!folder.Exists())
            folder.CreateAsFolder();
        return folder;
    } catch (const std::exception&) {
        Utilities::ShowMsg(Window(), QStringLiteral("GetOutputFolder error"));
        platform::Quit();
    }
}

platform::FileRef App::optionsFile() {
    return GetDefaultFolder().Child(kOptionsFileName);
}

void App::CreateOptionsFile() {
    platform::FileRef folder = GetDefaultFolder();
    if (folder.IsNull()) {
        Utilities::ShowMsg(Window(), QStringLiteral("Options file setup issue"));
        return;
    }
    try {
        platform::FileRef file = folder.Child(kOptionsFileName);
        if (!file.Exists()) {
            FileMethods::SetPermissions(file);
            SaveOptions();
        }
    } catch (const std::exception&) {
        Utilities::ShowMsg(Window(), QStringLiteral("Create Options file failed"));
    }
}

bool App::FitsOptionsLine(const QString& value) {
    return !value.contains(QLatin1Char('\r')) && !value.contains(QLatin1Char('\n'));
}

void App::LoadOptions() {
    try {
        platform::FileRef file = optionsFile();
        if (!file.Exists())
            return;
        platform::TextReader reader(file);
        int number = 0;
        while (!reader.AtEnd()) {
            const QString line = reader.ReadLine();
            ++number;
            if (number == 1)
                Options->CurrentDatabase = line;
            else if (number == 2)
                Options->dbFolder = line;
            else if (number == 3)
                Options->OutputFolder = line;
            platform::YieldPoint();
        }
        reader.Close();
    } catch (const std::exception&) {
        Utilities::ShowMsg(Window(), QStringLiteral("Error loading VantrelOptions file"));
        platform::Quit();
    }
}

void App::SaveOptions() {
    try {
        platform::FileRef file = optionsFile();
        FileMethods::SetPermissions(file);
        platform::TextWriter writer(file);
        writer.WriteLine(Options->CurrentDatabase);
        writer.WriteLine(Options->dbFolder);
        writer.WriteLine(Options->OutputFolder);
        writer.Close();
    } catch (const std::exception&) {
        Utilities::ShowMsg(Window(), QStringLiteral("Save Options failed"));
    }
}

void App::DeleteOptionsFile() {
    platform::FileRef file = optionsFile();
    if (file.Exists())
        file.Remove();
}

// ------------------------------------------------------------------ database file and opening

platform::FileRef App::folderOfDatabase() const {
    QString path = Options->dbFolder;
    if (!Options->CurrentDatabase.isEmpty()) {
        const qsizetype at = path.indexOf(Options->CurrentDatabase);
        if (at >= 0)
            path.remove(at, Options->CurrentDatabase.size());
    }
    return platform::FileRef::FromNativePath(path);
}

platform::FileRef App::AskUser(bool ask) {
    if (ask && !YesNoQuit(QStringLiteral("Vantrel Database"),
                          QStringLiteral("Select Open to select an existing database or Quit to exit."),
                          QString(), QStringLiteral("Open"), QStringLiteral("Quit"), QString()))
        platform::Quit();

    FileMethods::OpenFileDialog dialog;
    try {
        dialog.spec.initialFolder = folderOfDatabase().NativePath();
    } catch (const std::exception&) {
        // The dialog then opens where the platform chooses.
    }
    dialog.spec.suggestedName = QString();
    dialog.spec.title = QStringLiteral("Open Vantrel Database");
    dialog.spec.filter = dbType ? dbType->FilterText() : QString();

    for (;;) {
        std::optional<platform::FileRef> chosen = FileMethods::GetFile(dialog);
        if (!chosen || !chosen->Exists())
            break;
        if (FitsOptionsLine(chosen->NativePath())) {
            Options->CurrentDatabase = chosen->Name();
            Options->dbFolder = chosen->NativePath();
            SaveOptions();
            return *chosen;
        }
        Utilities::ShowMsg(Window(),
                           QStringLiteral("This database file cannot be used: its path holds a line break, "
                                          "which VantrelOptions.txt cannot store.  Choose another file or "
                                          "rename it."));
    }
    Utilities::ShowMsg(Window(), QStringLiteral("No file.  Shutting down."));
    platform::Quit();
}

void App::GetDBFileLocation() {
    if (Options->CurrentDatabase.size() > 0)
        dbFile = platform::FileRef::FromNativePath(Options->dbFolder);
    while (dbFile.IsNull() || !dbFile.Exists()) {
        dbFile = AskUser(true);
        platform::YieldPoint();
    }
    Options->CurrentDatabase = dbFile.Name();
    Options->dbFolder = dbFile.NativePath();
    SaveOptions();
}

bool App::OpenDatabase() {
    if (!dbFile.Exists())
        GetDBFileLocation();
    try {
        db = std::make_unique<platform::Connection>();
        if (!db->Open(dbFile.NativePath()))
            return false;
        isConnected = true;
        if (!CreateDatabaseTables())
            return false;
        platform::SetMouseCursor(platform::Cursor::Wait);
        AppWindow& window = Window();
        window.SetTitle(QStringLiteral("Vantrel DB Vuzazir (") + dbFile.NativePath() + QStringLiteral(")"));
        window.SetVersionFooter(QStringLiteral("Vuzazir 2026r01"));
        const QString eol = platform::EndOfLine();
        window.AppendNotes(QStringLiteral("Database: ") + dbFile.NativePath() + eol);
        window.AppendNotes(QStringLiteral("Output to: ") + GetOutputtFolder().NativePath() + eol);
        window.AppendNotes(QStringLiteral("Select export option from top menu"));
        StringFunctions::EndofExtract(-1);
        platform::SetMouseCursor(platform::Cursor::FingerPointer);
        return true;
    } catch (const platform::DatabaseError& e) {
        platform::SetMouseCursor(platform::Cursor::FingerPointer);
        FileMethods::myDatabaseException(QStringLiteral("OpenDatabase"), e.Message(), false);
        platform::Quit();
    }
}

// ------------------------------------------------------------------ schema

bool App::CreateDatabaseTables() {
    try {
        db->Execute(QStringLiteral("PRAGMA foreign_keys = ON"));
        db->Execute(QStringLiteral("PRAGMA page_size = 4096"));
        db->Execute(QStringLiteral("PRAGMA cache_size = 20000"));
        for (const TableDef& table : kTables) {
            db->Execute(createTableStatement(table));
            const QString name = QString::fromLatin1(table.name);
            if (name == QLatin1String("GM_ICW")) {
                if (AddColumn(QStringLiteral("totalCM"), QStringLiteral("GM_ICW"), QStringLiteral("Integer")))
                    return false;
            } else if (name == QLatin1String("MH_Ancestors")) {
                if (CreateIndex(QStringLiteral("IDX_MH_Ancestors_PersonId"),
                                QStringLiteral("MH_Ancestors (personId)")))
                    return false;
            } else if (name == QLatin1String("VantrelIndividual")) {
                if (CreateIndex(QStringLiteral("IDX_VantrelIndividual_PersonId"),
                                QStringLiteral("VantrelIndividual (personId)")))
                    return false;
            } else if (name == QLatin1String("Ancestry_ICW")) {
                if (AddColumn(QStringLiteral("sharedCentimorgans"), QStringLiteral("Ancestry_ICW"),
                              QStringLiteral("float")))
                    return false;
                if (AddColumn(QStringLiteral("numSharedSegments"), QStringLiteral("Ancestry_ICW"),
                              QStringLiteral("integer")))
                    return false;
            } else if (name == QLatin1String("Ancestry_matchGroups")) {
                if (AddColumn(QStringLiteral("longestSegmentCentimorgans"),
                              QStringLiteral("Ancestry_matchGroups"), QStringLiteral("float")))
                    return false;
                if (AddColumn(QStringLiteral("subjectGender"), QStringLiteral("Ancestry_matchGroups"),
                              QStringLiteral("varchar")))
                    return false;
            } else if (name == QLatin1String("Ancestry_MatchProfile")) {
                if (CreateIndex(QStringLiteral("IDX_Ancestry_MatchProfile_matchGuid"),
                                QStringLiteral("Ancestry_MatchProfile (matchGuid)")))
                    return false;
            }
        }
        return true;
    } catch (const platform::DatabaseError& e) {
        Utilities::ShowMsg(Window(), e.Message());
        return false;
    }
}

bool App::AddColumn(const QString& column, const QString& table, const QString& type) {
    try {
        // Compiling the probe is enough to know the column is there; running it would read the table.
        db->Prepare(QStringLiteral("Select ") + column + QStringLiteral(" from ") + table);
        return false;
    } catch (const platform::DatabaseError&) {
    }
    try {
        db->Execute(QStringLiteral("Alter Table ") + table + QStringLiteral(" Add Column ") + column +
                    QStringLiteral(" ") + type);
        return false;
    } catch (const platform::DatabaseError& e) {
        Utilities::ShowMsg(Window(), e.Message());
        return true;
    }
}

bool App::CreateIndex(const QString& name, const QString& target) {
    try {
        db->Execute(QStringLiteral("create index if not exists ") + name + QStringLiteral(" on ") + target);
        return false;
    } catch (const platform::DatabaseError& e) {
        Utilities::ShowMsg(Window(), e.Message());
        return true;
    }
}

// ------------------------------------------------------------------ statements and queries

std::unique_ptr<platform::RowSet> App::GetData(const QString& sql, const std::vector<QString>& params) {
    return Query(sql, params).rows;
}

QueryAnswer App::Query(const QString& sql, const std::vector<QString>& params) {
    QueryAnswer answer;
    if (!isConnected || isClosing || !db)
        return answer;
    try {
        answer.rows = db->Query(sql, params);
        if (answer.rows->AfterLastRow()) {
            answer.rows->Close();
            answer.rows.reset();
            answer.outcome = QueryAnswer::NoRows;
        } else {
            answer.outcome = QueryAnswer::Rows;
        }
    } catch (const platform::DatabaseError& e) {
        answer.rows.reset();
        answer.outcome = QueryAnswer::Failed;
        FileMethods::myDatabaseException(QStringLiteral("App.GetData"), e.Message(), false);
    }
    return answer;
}

bool App::dbExecute(const QString& sql) {
    try {
        if (!db)
            throw platform::DatabaseError(QStringLiteral("database is not open"), 21);
        db->Execute(sql);
        return true;
    } catch (const platform::DatabaseError& e) {
        FileMethods::myDatabaseException(QStringLiteral("dbExecute"), e.Message(), false);
        return false;
    }
}

void App::RemoveQuotes(const QString& table, const QString& column) {
    // Rows are edited by their row id; the names come from the program, never from data.
    std::unique_ptr<platform::RowSet> rows = GetData(
        QStringLiteral("Select rowid, ") + column + QStringLiteral(" from ") + table +
        QStringLiteral(" where ") + column + QStringLiteral(" LIKE ('%") + Quotes() + QStringLiteral("%')"));
    if (!rows)
        return;
    std::unique_ptr<platform::Statement> update =
        db->Prepare(QStringLiteral("Update ") + table + QStringLiteral(" set ") + column +
                    QStringLiteral(" = ? where rowid = ?"));
    while (!rows->AfterLastRow()) {
        QString value = rows->Text(1);
        value.remove(QLatin1Char('"'));
        update->Query({value, rows->Text(0)})->Close();
        rows->MoveToNextRow();
        platform::YieldPoint();
    }
    rows->Close();
}

// ------------------------------------------------------------------ messages, questions, text files

bool App::YesNoQuit(const QString& title, const QString& message, const QString& explanation,
                    const QString& actionCaption, const QString& alternateCaption,
                    const QString& cancelCaption) {
    platform::SetMouseCursor(platform::Cursor::FingerPointer);
    platform::MessageBoxSpec spec;
    spec.title = title;
    spec.icon = 3;
    if (actionCaption.size() > 0)
        spec.actionCaption = actionCaption;
    if (alternateCaption.size() > 0)
        spec.alternateCaption = alternateCaption;
    if (cancelCaption.size() > 0)
        spec.cancelCaption = cancelCaption;
    spec.message = message;
    spec.explanation = explanation;
    AppWindow& window = Window();
    window.SetVisible(false);
    platform::DialogButton pressed;
    try {
        pressed = platform::Dialogs::Current().ShowMessage(spec);
    } catch (...) {
        window.SetVisible(true);
        throw;
    }
    window.SetVisible(true);
    switch (pressed) {
    case platform::DialogButton::Action:
        return true;
    case platform::DialogButton::Cancel:
        platform::Quit();
    default:
        return false;
    }
}

QString App::ReadTextFile(const QString& title) {
    FileMethods::OpenFileDialog dialog;
    try {
        dialog.spec.initialFolder = folderOfDatabase().NativePath();
    } catch (const std::exception&) {
    }
    try {
        dialog.spec.suggestedName = QString();
        dialog.spec.title = title;
        dialog.spec.filter = textType ? textType->FilterText() : QString();
        std::optional<platform::FileRef> chosen = FileMethods::GetFile(dialog);
        if (chosen && chosen->Exists()) {
            platform::TextReader reader(*chosen);
            QString text = reader.ReadAll();
            reader.Close();
            return text;
        }
        return QString();
    } catch (const std::exception&) {
        Utilities::ShowMsg(Window(), QStringLiteral("ReadTextFile failure"));
        return QString();
    }
}

bool App::WriteTextFile(const QString& suggestedName, const QString& title, const QString& filter,
                        const QString& text) {
    FileMethods::SaveFileDialog dialog;
    try {
        dialog.spec.initialFolder = folderOfDatabase().NativePath();
    } catch (const std::exception&) {
    }
    try {
        dialog.spec.suggestedName = suggestedName;
        dialog.spec.title = title;
        dialog.spec.filter = filter;
        std::optional<platform::FileRef> chosen = FileMethods::GetFile(dialog);
        if (!chosen)
            return false;
        // The new text replaces the old file whole, so nothing is removed before it is written.
        platform::TextWriter writer(*chosen);
        writer.Write(text);
        writer.Close();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}
