// Tag objects read from pictures that ImageMagick and exiftool made, against exiftool's own
// reading: IPTC datasets with a UTF-8 character set, the resources of a Photoshop document, and
// a hand-built ICC profile carried by a JPEG.

#include "main/metadata/imagemetadata.h"
#include "tests/main/metadata/fixtures.h"
#include "tests/main/metadata/iccbuilder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <map>

using namespace skyloom;
using fixtures::bytes;

namespace {

// Keeps the stored order and repeats, so comparing two of these lists checks the count, the order
// and the text of a tag's values at once.
std::vector<std::string> texts(const TagValues& values) {
    std::vector<std::string> out;
    for (const TagValue& v : values) {
        out.push_back(metadata::toText(v));
    }
    return out;
}

// exiftool's JSON gives a tag with one value as a bare value and one with several as an array, so
// both are brought to a list here. A number becomes its decimal text: a version of 4 gives "4". A
// tag that is absent from the JSON gives the single text "0", not an empty list.
std::vector<std::string> texts(const QJsonValue& v) {
    std::vector<std::string> out;
    const QJsonArray items = v.isArray() ? v.toArray() : QJsonArray{v};
    for (const QJsonValue& item : items) {
        out.push_back(item.isString() ? item.toString().toStdString()
                                      : QString::number(item.toDouble()).toStdString());
    }
    return out;
}

// Fits string values only: a JSON number or an absent tag gives an empty text, which is why
// numeric tags go through texts() or toInt() instead.
std::string str(const QJsonValue& v) {
    return v.toString().toStdString();
}

class TagOracle : public ::testing::Test {
protected:
    // googletest builds a new fixture object for each test, so file names such as p.icc can be
    // used again without the tests meeting in one folder.
    fixtures::Folder folder_;
};

TEST_F(TagOracle, IptcWithUtf8CharacterSetAgreesWithExiftool) {
    const QString file = folder_.convert("iptc.jpg", {"-size", "20x20", "xc:white"});
    // Setting the coded character set makes exiftool store the IPTC texts as UTF-8. The umlauts
    // and accents matter: with plain ASCII values a wrong decoding would go unnoticed.
    ASSERT_TRUE(folder_.exiftool(
        file, {"-IPTC:CodedCharacterSet=UTF8", "-IPTC:Keywords=one",
               QStringLiteral("-IPTC:Keywords=zwei dr\u00FC"),
               QStringLiteral("-IPTC:Caption-Abstract=\u00DCn\u00EFc\u00F6d\u00E9 caption"),
               "-IPTC:By-line=Me", QStringLiteral("-IPTC:City=K\u00F6ln")}));
    const QJsonObject x = fixtures::exif(file);
    ImageMetaData m;
    m.ReadFile(file.toStdString(), false);
    // The assertion ends the test before the dereference on the next line when no IPTC block was
    // found.
    ASSERT_TRUE(m.IPTCData);
    IPTCDataObject& iptc = *m.IPTCData;
    // Dataset names as the object gives them, against exiftool's tag names.
    const std::pair<const char*, const char*> datasets[] = {{"25", "IPTC:Keywords"},
                                                            {"120", "IPTC:Caption-Abstract"},
                                                            {"80", "IPTC:By-line"},
                                                            {"90", "IPTC:City"}};
    for (const auto& [key, tag] : datasets) {
        EXPECT_EQ(texts(iptc.values(key)), texts(x[tag])) << key;
    }
    // The object has names of its own, which differ from exiftool's: "Caption" for
    // Caption-Abstract and "Byline" for By-line. They are therefore checked as literals.
    EXPECT_EQ(iptc.TagName("25"), "Keywords");
    EXPECT_EQ(iptc.TagName("120"), "Caption");
    EXPECT_EQ(iptc.TagName("80"), "Byline");
    EXPECT_EQ(iptc.Caption(), str(x["IPTC:Caption-Abstract"]));
    EXPECT_EQ(iptc.City(), str(x["IPTC:City"]));
    EXPECT_NE(m.StringResult.find("        City: " + str(x["IPTC:City"])), std::string::npos);
    // exiftool reports the record version as a JSON number, so texts() turns it into digits; str()
    // would give an empty text, and the search would then match the bare label.
    EXPECT_NE(m.StringResult.find("        Record Version: " +
                                  texts(x["IPTC:ApplicationRecordVersion"]).front()),
              std::string::npos);

    // The writer's bytes, in a Photoshop segment of a new picture, read back alike. The writer
    // emits record 2 only, so exiftool is told the character set.
    iptc.useEncoding = 1;
    const QString plain = folder_.convert("plain.jpg", {"-size", "20x20", "xc:white"});
    const QString target = folder_.path("written.jpg");
    // substr(2) drops the two bytes of the JPEG start marker, FF D8, so the picture data handed
    // over begins at the first segment after it.
    m.WriteTo(target.toStdString(), 1, bytes(folder_.read(plain)).substr(2));
    ASSERT_EQ(m.ErrorID, 0);
    // exiftool prints an array with one object per file, hence at(0). -G1 puts the group before
    // each name, giving the same "IPTC:..." keys that the datasets table uses.
    const QJsonObject y =
        QJsonDocument::fromJson(
            fixtures::run("exiftool", {"-j", "-G1", "-charset", "iptc=UTF8", target}))
            .array()
            .at(0)
            .toObject();
    for (const auto& [key, tag] : datasets) {
        EXPECT_EQ(texts(y[tag]), texts(x[tag])) << key;
    }
    ImageMetaData back;
    back.ReadFile(target.toStdString(), false);
    ASSERT_TRUE(back.IPTCData);
    // This closes the circle: what the object read, wrote and read again has to equal its first
    // reading, apart from what exiftool makes of the file.
    for (const auto& [key, tag] : datasets) {
        EXPECT_EQ(texts(back.IPTCData->values(key)), texts(iptc.values(key))) << key;
    }
}

TEST_F(TagOracle, PhotoshopDocumentResourcesAgreeWithExiftool) {
    const QString file = folder_.convert("d.psd", {"-size", "30x20", "xc:orange"});
    // The profile has to be on disk before the next call, because exiftool's "<=" takes the value
    // of a tag from the named file.
    folder_.write("p.icc", QByteArray::fromStdString(icc::sampleProfile().bytes()));
    ASSERT_TRUE(folder_.exiftool(file, {"-IPTC:Keywords=psd", "-Photoshop:CopyrightFlag=True",
                                        "-Photoshop:URL=http://example.org/",
                                        "-ICC_Profile<=" + folder_.path("p.icc")}));
    // The resource ids and sizes as exiftool walks them.
    const QByteArray verbose = fixtures::run("exiftool", {"-v2", file});
    std::map<std::string, std::size_t> listed;
    // Matches lines such as "  - Tag 0x040a (1 bytes", capturing the id and the size. The
    // multiline option lets ^ match at each line start, and the fixed two-space indent passes over
    // lines that begin differently.
    const QRegularExpression line(QStringLiteral("^  - Tag 0x([0-9a-f]{4}) \\((\\d+) bytes"),
                                  QRegularExpression::MultilineOption);
    for (auto it = line.globalMatch(QString::fromUtf8(verbose)); it.hasNext();) {
        const auto match = it.next();
        // exiftool prints lower-case digits while the checks below use upper case, so 040a is
        // filed as "040A". An id that is listed twice keeps the last size.
        listed[match.captured(1).toUpper().toStdString()] = match.captured(2).toULongLong();
    }
    // Without this check an output that the pattern fails to match would leave the map empty, and
    // the loop over it would pass without testing anything.
    ASSERT_TRUE(listed.count("040A") && listed.count("040B") && listed.count("0404"));

    const QJsonObject x = fixtures::exif(file);
    ImageMetaData m;
    m.ReadFile(file.toStdString(), false);
    ASSERT_TRUE(m.Photoshop && m.IPTCData && m.ColorProfile);
    PhotoshopDataObject& p = *m.Photoshop;
    for (const auto& [id, size] : listed) {
        // IPTC, thumbnails, the profile and EXIF go to their own objects.
        if (id == "0404" || id == "0409" || id == "040C" || id == "040F" || id == "0422") {
            continue;
        }
        ASSERT_TRUE(p.hasKey(id)) << id;
        EXPECT_EQ(metadata::toText(p.Value(id, 1)).size(), size) << id;
        // rfind with position 0 tests only the start of the name. It gives 0 for "unknown TagID:
        // ..." and npos for a name that begins in another way.
        EXPECT_EQ(p.TagName(id).rfind("unknown", 0), std::string::npos) << id;
    }
    EXPECT_EQ(p.TagName("040A"), "Copyright");
    EXPECT_EQ(p.StringValue("040A"), "True");
    EXPECT_EQ(p.Copyright(), x["Photoshop:CopyrightFlag"].toInt() == 1);
    EXPECT_EQ(p.URL(), str(x["Photoshop:URL"]));
    EXPECT_EQ(p.StringValue("040B"), str(x["Photoshop:URL"]));
    EXPECT_EQ(p.TagName("03ED"), "Resolution Info");
    // This resource has no wording of its own and shows as the hex digits of its bytes, so the
    // expected text is built from the raw value.
    EXPECT_EQ(p.StringValue("03ED"),
              TiffDataCoreClass::AsHex(metadata::toText(p.Value("03ED", 1))));
    EXPECT_EQ(texts(m.IPTCData->values("25")), texts(x["IPTC:Keywords"]));
    EXPECT_EQ(m.ColorProfile->Stored, "In PSD");
    EXPECT_EQ(m.ColorProfile->StringValue("desc"), str(x["ICC_Profile:ProfileDescription"]));
}

TEST_F(TagOracle, HandBuiltProfileAgreesWithExiftool) {
    icc::Profile profile = icc::sampleProfile();
    profile.tags.push_back({"vued", icc::mlucElement(std::string("\0V\0i\0e\0w\0 \0\xE4", 12))});
    folder_.write("p.icc", QByteArray::fromStdString(profile.bytes()));
    const QString file = folder_.convert("icc.jpg", {"-size", "20x20", "xc:white"});
    ASSERT_TRUE(folder_.exiftool(file, {"-ICC_Profile<=" + folder_.path("p.icc")}));
    const QJsonObject x = fixtures::exif(file);

    ImageMetaData m;
    m.ReadFile(file.toStdString(), false);
    ASSERT_TRUE(m.ColorProfile);
    ColorProfileObject& c = *m.ColorProfile;
    EXPECT_EQ(c.PreferredCMMType, str(x["ICC-header:ProfileCMMType"]));
    EXPECT_EQ(c.ColorSpace, str(x["ICC-header:ColorSpaceData"]));
    EXPECT_EQ(c.PCS, str(x["ICC-header:ProfileConnectionSpace"]));
    ASSERT_TRUE(c.CreatedDate);
    EXPECT_EQ(c.CreatedDate->exifText(), str(x["ICC-header:ProfileDateTime"]));
    // exiftool's reading is the bare four-letter code here and the object's is a phrase. The code
    // is pinned first, so that the phrase is tested against a known input; the platform and the
    // technology follow the same pattern.
    EXPECT_EQ(str(x["ICC-header:ProfileClass"]), "mntr");
    EXPECT_EQ(c.ProfileDevice, "Display Device profile");
    EXPECT_EQ(str(x["ICC-header:PrimaryPlatform"]), "MSFT");
    EXPECT_EQ(c.PrimaryPlatform, "Microsoft Corporation");
    // The header's manufacturer and model are filed under the same keys as the description tags.
    // The header field comes first, so position 1 is the header's code, and the "dmnd" text
    // further down lists both.
    EXPECT_EQ(metadata::toText(c.Value("dmnd", 1)), str(x["ICC-header:DeviceManufacturer"]));
    EXPECT_EQ(metadata::toText(c.Value("dmdd", 1)), str(x["ICC-header:DeviceModel"]));
    EXPECT_EQ(c.StringValue("desc"), str(x["ICC_Profile:ProfileDescription"]));
    EXPECT_EQ(c.StringValue("cprt"), str(x["ICC_Profile:ProfileCopyright"]));
    EXPECT_EQ(c.StringValue("vued"), str(x["ICC_Profile:ViewingCondDesc"]));
    EXPECT_EQ("[MANU, " + str(x["ICC_Profile:DeviceMfgDesc"]) + "]", c.StringValue("dmnd"));
    // ICC signatures are four bytes long, so "CRT" carries a trailing blank that belongs to the
    // value.
    EXPECT_EQ(str(x["ICC_Profile:Technology"]), "CRT ");
    EXPECT_EQ(c.StringValue("tech"), "Cathode Ray Tube Television");
    EXPECT_EQ(c.TagName("vued"), "viewingCondDesc");
}

} // namespace
