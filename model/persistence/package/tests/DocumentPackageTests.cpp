#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sys/file.h>
#include <fcntl.h>
#include <future>

#include "model/persistence/package/DocumentPackage.h"
#include "model/persistence/package/PackagePresenter.h"
#include "model/persistence/package/tests/PackageTestSupport.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/digest/Digest.h"
#include "platform/files/Coordination.h"
#include "platform/host/Host.h"
#include "platform/json/IsoDate.h"
#include "platform/text/Base64.h"

namespace morvo {
namespace {

using namespace packagetest;
namespace Package = DocumentPackage;

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new ScratchEnvironment);

const std::string kBody = "DBRep_DrawableShape\nCASCADE Topology V1, (c) Matra-Datavision\n...\n";

void writePlain(const DocumentFile& file, const fs::path& url, std::optional<std::string> thumbnail = std::nullopt,
                std::optional<std::string> draftName = std::nullopt, std::optional<std::string> source = std::nullopt) {
    Package::write(file, url, thumbnail, draftName, source, std::string("WRITER-A"), std::string("Studio"), "0.1.0");
}

Json headerJson(const fs::path& url) { return readJson(readFile(url / "container.json")); }

void backdateHeader(const fs::path& url) {
    Json header = headerJson(url);
    header["created"] = "2020-01-02T03:04:05Z";
    header["lastWritten"] = "2020-01-02T03:04:05Z";
    writeFileAtomically(url / "container.json", writeJson(header));
}

TEST(DocumentPackage, RecognisesPackagesByExtensionOrContent) {
    const fs::path root = scratch("recognise");
    fs::create_directories(root / "WithDocument");
    writeFileAtomically(root / "WithDocument" / "document.json", "{}");
    fs::create_directories(root / "EmptyFolder");
    writeFileAtomically(root / "plain", "{}");
    struct Case {
        fs::path url;
        bool package;
    };
    for (const Case& c :
         {Case{root / "Part.MORVODOC", true}, Case{root / "Missing.morvodoc", true}, Case{root / "WithDocument", true},
          Case{root / "EmptyFolder", false}, Case{root / "plain", false}, Case{root / "nothing", false}})
        EXPECT_EQ(Package::isPackage(c.url), c.package) << c.url;
    EXPECT_EQ(Package::ensureDownloaded(root / "Part.morvodoc"), std::nullopt);
}

TEST(DocumentPackage, NewPackageHoldsDocumentHeaderAndThumbnail) {
    const fs::path url = scratch("new") / "Bracket.morvodoc";
    DocumentFile file = plainDocument();
    file.version = 2;
    writePlain(file, url, std::string("\x89PNG fake"), std::string("Bracket draft"), std::string("/old/Bracket.morvo"));

    EXPECT_EQ(readFile(url / "thumbnail.png"), "\x89PNG fake");
    const Json document = readJson(readFile(url / "document.json"));
    EXPECT_EQ(document["version"], 3) << "a plain part is stamped 3 in a package";
    EXPECT_EQ(readFile(url / "document.json"),
              file.encoded().replace(file.encoded().find("\"version\": 2"), 12, "\"version\": 3"))
        << "pretty, sorted, as the document file writes itself";

    const std::string text = readFile(url / "container.json");
    const Json header = readJson(text);
    EXPECT_EQ(text, writeJson(header)) << "pretty with sorted keys";
    EXPECT_EQ(header.size(), 9u);
    EXPECT_EQ(header["containerVersion"], 1);
    EXPECT_TRUE(std::regex_match(header["documentId"].get<std::string>(),
                                 std::regex("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}")));
    EXPECT_EQ(header["app"], "0.1.0");
    EXPECT_TRUE(std::regex_match(header["created"].get<std::string>(),
                                 std::regex("\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ")));
    EXPECT_EQ(header["created"], header["lastWritten"]);
    EXPECT_EQ(header["draftName"], "Bracket draft");
    EXPECT_EQ(header["source"], "/old/Bracket.morvo");
    EXPECT_EQ(header["writerId"], "WRITER-A");
    EXPECT_EQ(header["writerHost"], "Studio");
    EXPECT_FALSE(header.contains("exports"));
    EXPECT_FALSE(fs::exists(url / "imported")) << "side folders only when something goes in them";
    EXPECT_FALSE(fs::exists(url / "models"));
}

TEST(DocumentPackage, VersionStampFollowsContent) {
    const fs::path root = scratch("versions");
    DocumentFile board = plainDocument();
    board.board = Json::object();
    DocumentFile assembly = plainDocument();
    assembly.assembly = AssemblyModel{};
    writePlain(board, root / "Board.morvodoc");
    writePlain(assembly, root / "Assembly.morvodoc");
    EXPECT_EQ(readJson(readFile(root / "Board.morvodoc/document.json"))["version"], 4);
    EXPECT_EQ(readJson(readFile(root / "Assembly.morvodoc/document.json"))["version"], 5);
}

TEST(DocumentPackage, SecondWriteKeepsIdentityAndSideFiles) {
    const fs::path url = scratch("twice") / "Part.morvodoc";
    DocumentFile file = plainDocument();
    file.features.push_back(importedBody(3, kBody));
    file.features.push_back(importedBody(4, kBody));  // the same body twice: one file
    const DocumentFile before = file;
    writePlain(file, url, std::string("thumb"));
    EXPECT_EQ(file, before) << "the caller's document keeps its inline bodies";

    const std::string digest = sha256Hex(kBody);
    const fs::path body = url / "imported" / (digest + ".brep");
    ASSERT_TRUE(fs::exists(body));
    EXPECT_EQ(std::distance(fs::directory_iterator(url / "imported"), fs::directory_iterator()), 1);
    const Json stored = readJson(readFile(url / "document.json"));
    EXPECT_EQ(stored["features"][2]["brepRef"], digest);
    EXPECT_FALSE(stored["features"][2].contains("brep"));

    backdateHeader(url);
    const Json first = headerJson(url);
    const ino_t bodyInode = inodeOf(body);
    writePlain(file, url);
    const Json second = headerJson(url);
    EXPECT_EQ(second["documentId"], first["documentId"]);
    EXPECT_EQ(second["created"], "2020-01-02T03:04:05Z");
    EXPECT_NE(second["lastWritten"], "2020-01-02T03:04:05Z");
    EXPECT_EQ(inodeOf(body), bodyInode) << "an existing body file is not written again";
    EXPECT_EQ(readFile(url / "thumbnail.png"), "thumb") << "no thumbnail handed in keeps the old one";

    // Reading puts the text back; the reference stays.
    const DocumentFile read = Package::read(url);
    ASSERT_EQ(read.features.size(), 4u);
    EXPECT_EQ(read.features[2].brep, kBody);
    EXPECT_EQ(read.features[2].brepRef, digest);
    EXPECT_EQ(read.features[3].brep, kBody);

    // A lost body refuses the document, naming the first 12 digits.
    fs::remove(body);
    try {
        Package::read(url);
        FAIL() << "read a package without its body";
    } catch (const Package::Refusal& refusal) {
        EXPECT_EQ(refusal.why(),
                  "An imported body (" + digest.substr(0, 12) + "\u2026) is missing from Part.morvodoc/imported");
    }
}

TEST(DocumentPackage, EmptyBodiesAndOldReferencesAreLeftAlone) {
    const fs::path url = scratch("emptybody") / "Part.morvodoc";
    DocumentFile file = plainDocument();
    auto feature = importedBody(3, "");
    feature.brepRef = std::string(64, 'a');
    file.features.push_back(feature);
    writePlain(file, url);
    EXPECT_FALSE(fs::exists(url / "imported"));
    const Json stored = readJson(readFile(url / "document.json"));
    EXPECT_EQ(stored["features"][2]["brepRef"], std::string(64, 'a'));
}

TEST(DocumentPackage, BodyReferencesThatAreNotDigestsNeverLeaveThePackage) {
    const fs::path root = scratch("crafted");
    const fs::path url = root / "Evil.morvodoc";
    writePlain(plainDocument(), url);
    // A file outside the package that a crafted reference would reach.
    writeFileAtomically(root / "secret.brep", "private key");
    fs::create_directories(url / "imported");
    writeFileAtomically(url / "imported" / (std::string(64, 'A') + ".brep"), "upper-case name");
    for (const std::string& ref : {std::string("../../secret"), std::string("../../") + std::string(58, 'a'),
                                   std::string(64, 'A'), std::string(63, 'a'), std::string("/etc/passwd")}) {
        Json document = readJson(readFile(url / "document.json"));
        document["features"][1]["brepRef"] = ref;
        writeFileAtomically(url / "document.json", writeJson(document));
        try {
            Package::read(url);
            ADD_FAILURE() << "read " << ref;
        } catch (const Package::Refusal& refusal) {
            EXPECT_EQ(refusal.why(),
                      "An imported body (" + ref.substr(0, 12) + "\u2026) is missing from Evil.morvodoc/imported");
        }
    }
}

Json planWithModel(const std::string& format, const std::optional<std::string>& bytes,
                   const std::optional<std::string>& ref = std::nullopt) {
    Json model = {{"format", format}, {"fileName", "chair." + format}, {"scale", 1.0}};
    if (bytes) model["data"] = base64Encode(*bytes);
    if (ref) model["ref"] = *ref;
    return Json{{"walls", Json::array()},
                {"blocksStored", Json::array({Json{{"id", 1}, {"model", model}}, Json{{"id", 2}}})}};
}

TEST(DocumentPackage, BlockModelsGoToContentNamedFilesAndComeBack) {
    const fs::path url = scratch("models") / "House.morvodoc";
    const std::string bytes("solid chair\0\x01\xFF endsolid", 24);
    DocumentFile file = plainDocument();
    file.plan = planWithModel("stl", bytes);
    writePlain(file, url);

    const std::string digest = sha256Hex(bytes);
    EXPECT_EQ(readFile(url / "models" / (digest + ".stl")), bytes);
    const Json stored = readJson(readFile(url / "document.json"));
    const Json& model = stored["plan"]["blocksStored"][0]["model"];
    EXPECT_EQ(model["ref"], digest);
    EXPECT_FALSE(model.contains("data"));
    EXPECT_EQ(model["fileName"], "chair.stl") << "other members are kept";
    Json expected = *file.plan;
    expected["blocksStored"][0]["model"]["ref"] = digest;
    DocumentFile read = Package::read(url);
    EXPECT_EQ(read.plan, expected) << "the bytes come back beside the reference";

    // A lost model file opens without its bytes, and the next write keeps its ref.
    fs::remove(url / "models" / (digest + ".stl"));
    read = Package::read(url);
    EXPECT_FALSE((*read.plan)["blocksStored"][0]["model"].contains("data"));
    writePlain(read, url);
    EXPECT_EQ(readJson(readFile(url / "document.json"))["plan"]["blocksStored"][0]["model"]["ref"], digest);
}

TEST(DocumentPackage, UnsafeModelFormatsAndReferencesStayInsideThePackage) {
    const fs::path root = scratch("modelsafety");
    const fs::path url = root / "House.morvodoc";
    // A format that would name a path keeps its bytes inline.
    for (const std::string& format :
         std::vector<std::string>{"../../../escape", "st/l", "", "abcdefghijklmnopq", "s.tl"}) {
        DocumentFile file = plainDocument();
        file.plan = planWithModel(format, std::string("bytes"));
        writePlain(file, url);
        const Json model = readJson(readFile(url / "document.json"))["plan"]["blocksStored"][0]["model"];
        EXPECT_EQ(model["data"], base64Encode("bytes")) << format;
        EXPECT_FALSE(model.contains("ref")) << format;
    }
    EXPECT_FALSE(fs::exists(url / "models"));
    EXPECT_EQ(std::distance(fs::directory_iterator(root), fs::directory_iterator()), 1) << "nothing beside the package";

    // A reference that is not a digest reads as lost data.
    writeFileAtomically(root / "outside.stl", "outside");
    DocumentFile file = plainDocument();
    file.plan = planWithModel("stl", std::nullopt, std::string("../../outside"));
    writePlain(file, url);
    const DocumentFile read = Package::read(url);
    EXPECT_FALSE((*read.plan)["blocksStored"][0]["model"].contains("data"));
}

TEST(DocumentPackage, HeaderFieldsFollowTheCallersWishes) {
    const fs::path url = scratch("header") / "Part.morvodoc";
    writePlain(plainDocument(), url, std::nullopt, std::string("Draft 1"), std::string("/a/Part.morvo"));
    // None keeps, an empty source removes.
    writePlain(plainDocument(), url, std::nullopt, std::nullopt, std::nullopt);
    Json header = headerJson(url);
    EXPECT_EQ(header["draftName"], "Draft 1");
    EXPECT_EQ(header["source"], "/a/Part.morvo");
    writePlain(plainDocument(), url, std::nullopt, std::nullopt, std::string(""));
    header = headerJson(url);
    EXPECT_EQ(header["draftName"], "Draft 1");
    EXPECT_FALSE(header.contains("source"));

    // Remembered exports come through a write exactly as they were, keys
    // this code does not know included.
    const Json exported = {{"id", "E1"},
                           {"kind", "stl"},
                           {"path", "/x/part.stl"},
                           {"refresh", true},
                           {"lastWritten", "2024-05-01T08:30:00Z"},
                           {"digestAtWrite", "abc"},
                           {"bookmark", "Ym9vaw=="},
                           {"deflection", 0.05},
                           {"clearance", 0.2}};
    header["exports"] = Json::array({exported});
    header["someoneElsesKey"] = 7;
    writeFileAtomically(url / "container.json", writeJson(header));
    writePlain(plainDocument(), url);
    header = headerJson(url);
    EXPECT_EQ(header["exports"], Json::array({exported}));
    EXPECT_FALSE(header.contains("someoneElsesKey")) << "keys other than the ten are not written back";

    // A damaged header starts a new identity without the old fields.
    const std::string oldId = header["documentId"];
    writeFileAtomically(url / "container.json", "{\"containerVersion\": 1, \"documentId\": \"X\"}");
    writePlain(plainDocument(), url);
    header = headerJson(url);
    EXPECT_NE(header["documentId"], oldId);
    EXPECT_NE(header["documentId"], "X");
    EXPECT_FALSE(header.contains("exports"));
    EXPECT_FALSE(header.contains("draftName"));
    EXPECT_FALSE(header.contains("source"));
}

TEST(DocumentPackage, HeadersMissingARequiredFieldDoNotDecode) {
    const fs::path url = scratch("decode") / "Part.morvodoc";
    writePlain(plainDocument(), url);
    const Json good = headerJson(url);
    ASSERT_TRUE(Package::readContainer(url).has_value());
    for (const char* key : {"containerVersion", "documentId", "app", "created", "lastWritten"}) {
        Json header = good;
        header.erase(key);
        writeFileAtomically(url / "container.json", writeJson(header));
        EXPECT_FALSE(Package::readContainer(url).has_value()) << key;
        header = good;
        header[key] = nullptr;
        writeFileAtomically(url / "container.json", writeJson(header));
        EXPECT_FALSE(Package::readContainer(url).has_value()) << key << " null";
    }
    Json header = good;
    header["created"] = "2024-05-01 08:30";
    writeFileAtomically(url / "container.json", writeJson(header));
    EXPECT_FALSE(Package::readContainer(url).has_value());
    header = good;
    header["writerHost"] = nullptr;
    writeFileAtomically(url / "container.json", writeJson(header));
    ASSERT_TRUE(Package::readContainer(url).has_value()) << "null optional fields read as absent";
    EXPECT_FALSE(Package::readContainer(url)->writerHost.has_value());
}

TEST(DocumentPackage, WriteExportsReplacesOnlyTheList) {
    const fs::path root = scratch("exports");
    const fs::path url = root / "Part.morvodoc";
    writePlain(plainDocument(), url, std::nullopt, std::string("Draft"));
    backdateHeader(url);
    const Json before = headerJson(url);
    const Json record = {{"id", "E1"}, {"kind", "threeMF"}, {"path", "/p.3mf"}, {"post", "grbl"}};
    Package::writeExports({record}, url);
    Json after = headerJson(url);
    EXPECT_EQ(after["exports"], Json::array({record}));
    after.erase("exports");
    EXPECT_EQ(after, before) << "lastWritten and every other field stay";
    Package::writeExports({}, url);
    EXPECT_EQ(headerJson(url), before) << "an empty list removes the key";

    // Without a header nothing is written and nothing is reported.
    const fs::path bare = root / "Bare.morvodoc";
    fs::create_directories(bare);
    EXPECT_NO_THROW(Package::writeExports({record}, bare));
    EXPECT_FALSE(fs::exists(bare / "container.json"));
}

TEST(DocumentPackage, FailuresKeepWhatWasWrittenAndNeverNameAMissingSideFile) {
    const fs::path root = scratch("failures");
    const fs::path url = root / "Part.morvodoc";
    writePlain(plainDocument(), url);
    const std::string oldDocument = readFile(url / "document.json");

    // The body folder cannot be made: document.json is not touched.
    writeFileAtomically(url / "imported", "a file in the way");
    DocumentFile withBody = plainDocument();
    withBody.features.push_back(importedBody(3, kBody));
    EXPECT_THROW(writePlain(withBody, url), FileError);
    EXPECT_EQ(readFile(url / "document.json"), oldDocument);
    fs::remove(url / "imported");

    // The header cannot be written: the side files and document.json stay.
    backdateHeader(url);
    const std::string header = readFile(url / "container.json");
    fs::remove(url / "container.json");
    fs::create_directories(url / "container.json" / "in the way");
    EXPECT_THROW(writePlain(withBody, url), std::exception);
    EXPECT_TRUE(fs::exists(url / "imported" / (sha256Hex(kBody) + ".brep")));
    EXPECT_NE(readFile(url / "document.json"), oldDocument);
    EXPECT_EQ(Package::read(url).features[2].brep, kBody);

    // The package folder itself cannot be made.
    writeFileAtomically(root / "blocker", "x");
    EXPECT_THROW(writePlain(plainDocument(), root / "blocker" / "P.morvodoc"), FileError);

    // document.json missing, or not a document.
    const fs::path empty = root / "Empty.morvodoc";
    fs::create_directories(empty);
    try {
        Package::read(empty);
        ADD_FAILURE();
    } catch (const Package::Refusal& refusal) {
        EXPECT_EQ(refusal.why(), "Empty.morvodoc has no document.json inside it");
    }
    writeFileAtomically(empty / "document.json", "[1, 2]");
    EXPECT_THROW(Package::read(empty), JsonError);
}

TEST(DocumentPackage, CoordinatedWritesLockOutsideDraftsOnly) {
    const fs::path url = scratch("coordinated") / "Part.morvodoc";
    struct Presenter : FilePresenter {
        fs::path item;
        int told = 0;
        fs::path presentedItemURL() const override { return item; }
        void presentedItemDidChange() override { ++told; }
        void presentedSubitemDidChange(const fs::path&) override { ++told; }
    } presenter;
    presenter.item = url;
    addFilePresenter(&presenter);
    Package::writeCoordinated(plainDocument(), url, std::nullopt, std::nullopt, std::nullopt, std::string("W"),
                              std::string("H"), "dev");
    removeFilePresenter(&presenter);
    EXPECT_EQ(presenter.told, 1);
    EXPECT_TRUE(fs::exists(url / "document.json"));

    // A draft package is written even while someone holds its folder lock.
    const fs::path draft = applicationSupportFolder() / "Drafts" / "ABC.morvodoc";
    fs::create_directories(draft);
    const int fd = ::open(draft.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    auto done = std::async(std::launch::async, [&] {
        Package::writeCoordinated(plainDocument(), draft, std::nullopt, std::string("Draft"), std::nullopt,
                                  std::string("W"), std::string("H"), "dev");
    });
    const bool finished = done.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    ::close(fd);
    done.get();
    EXPECT_TRUE(finished) << "a write into Drafts does not wait for the lock";
}

TEST(DocumentPackage, ArchiveHoldsEveryRegularFileUnderTheFolderName) {
    const fs::path root = scratch("archive");
    const fs::path url = root / "Bracket.morvodoc";
    DocumentFile file = plainDocument();
    file.features.push_back(importedBody(3, kBody));
    writePlain(file, url, std::string("png"));
    writeFileAtomically(url / ".hidden", "secret of the package");
    fs::create_directories(url / "checkpoints" / "empty");
    writeFileAtomically(root / "outside.txt", "outside");
    fs::create_symlink(root / "outside.txt", url / "link.txt");

    const std::string bytes = Package::archive(url);
    const fs::path zip = root / "Bracket.zip";
    writeFileAtomically(zip, bytes);
    auto check = runCommand("unzip -t " + quoted(zip));
    EXPECT_NE(check.output.find("No errors detected"), std::string::npos) << check.output;
    auto listing = runCommand("unzip -Z1 " + quoted(zip) + " | sort");
    EXPECT_EQ(listing.output,
              "Bracket.morvodoc/.hidden\nBracket.morvodoc/container.json\n"
              "Bracket.morvodoc/document.json\nBracket.morvodoc/imported/" +
                  sha256Hex(kBody) + ".brep\nBracket.morvodoc/thumbnail.png\n");
    const fs::path out = root / "out";
    ASSERT_EQ(runCommand("unzip -q -d " + quoted(out) + " " + quoted(zip)).status, 0);
    EXPECT_EQ(readFile(out / "Bracket.morvodoc/document.json"), readFile(url / "document.json"));

    EXPECT_EQ(Package::archive(url / ""), bytes) << "a trailing slash names the same folder";

    try {
        Package::archive(root / "Missing.morvodoc");
        ADD_FAILURE();
    } catch (const Package::Refusal& refusal) {
        EXPECT_EQ(refusal.why(), "Nothing to archive at Missing.morvodoc");
    }
    const fs::path empty = root / "Empty.morvodoc";
    fs::create_directories(empty);
    EXPECT_EQ(Package::archive(empty).size(), 22u) << "an empty package gives an archive without entries";
}

TEST(PackagePresenter, WriterIdIsMadeOnceAndKept) {
    auto defaults = makeMemoryUserDefaults();
    const std::string id = PackagePresenter::writerId(*defaults);
    EXPECT_TRUE(std::regex_match(id, std::regex("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}")));
    EXPECT_EQ(defaults->get<std::string>("morvoWriterId"), id);
    EXPECT_EQ(PackagePresenter::writerId(*defaults), id);
    defaults->set("morvoWriterId", std::string("KEPT"));
    EXPECT_EQ(PackagePresenter::writerId(*defaults), "KEPT");

    const auto stamp = Package::currentWriterStamp();
    EXPECT_EQ(stamp.writerId, PackagePresenter::writerId());
    EXPECT_EQ(stamp.writerId, PackagePresenter::writerId()) << "the process keeps one id";
    EXPECT_TRUE(stamp.writerHost.has_value() && !stamp.writerHost->empty());
    EXPECT_EQ(stamp.app, applicationVersion());
}

}  // namespace
}  // namespace morvo
