// The uploads of freight fees: the price-comparison service through the component HTTP client
// against a loopback HTTPS server with a test CA, and the smart-delivery price offer through the
// stand-in platform gateway.
#include "freighttestdata.h"

#include "../http/tlstestserver.h"

#include "data/platformapi.h"
#include "freight/freightimportsql.h"
#include "freight/kdnfreightupload.h"
#include "freight/smartdeliverypriceoffer.h"
#include "support/hostfixture.h"

#include <gtest/gtest.h>

#include <json/json.h>
#include <openssl/evp.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace orva::test {
namespace {

// Used only to sign requests; the tests check that it appears neither in a posted body nor in the
// log.
const char kAppKey[] = "kdn-secret-key-7f3a";
// Stored as shop 2's session key so the smart-delivery tests can check it never reaches the text
// sent to the gateway.
const char kSessionKey[] = "tmall-session-9c1e";

// Splits a form-encoded body on '&' and each pair at its first '=', percent-decoding both halves;
// a key that occurs twice keeps its last value.
std::map<std::string, std::string> FormFields(const std::string &body)
{
    std::map<std::string, std::string> fields;
    for (const QByteArray &pair : QByteArray::fromStdString(body).split('&')) {
        const int equals = pair.indexOf('=');
        fields[QByteArray::fromPercentEncoding(pair.left(equals)).toStdString()] =
            QByteArray::fromPercentEncoding(pair.mid(equals + 1)).toStdString();
    }
    return fields;
}

// The signature computed here independently: Base64 of the lower-case hex MD5.
std::string ExpectedSign(const std::string &data)
{
    // The digest is hex-encoded by hand in lower case before Base64, because the signature is the
    // Base64 of the hex text, not of the raw digest.
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(data.data(), data.size(), digest, &size, EVP_md5(), nullptr);
    std::string hex;
    static const char digits[] = "0123456789abcdef";
    for (unsigned int i = 0; i < size; ++i) {
        hex += digits[digest[i] >> 4];
        hex += digits[digest[i] & 15];
    }
    // Base64 needs 4 bytes per 3 input bytes rounded up, plus one for the terminating NUL
    // EVP_EncodeBlock writes; the 32 hex characters of an MD5 need 4 * 11 + 1 = 45 bytes and yield
    // a length of 44.
    std::vector<unsigned char> out(4 * ((hex.size() + 2) / 3) + 1);
    const int length = EVP_EncodeBlock(out.data(), reinterpret_cast<const unsigned char *>(hex.data()),
                                       static_cast<int>(hex.size()));
    return std::string(reinterpret_cast<char *>(out.data()), static_cast<std::size_t>(length));
}

Json::Value ParsedJson(const std::string &text)
{
    Json::Value value;
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    // A parse failure is a non-fatal failure that shows the text, and the test goes on with
    // whatever value the reader left.
    EXPECT_TRUE(reader->parse(text.data(), text.data() + text.size(), &value, &errors)) << text;
    return value;
}

// One TLS server and one certificate set serve the whole suite; each test notes how many requests
// the server already holds, so NewRequests returns only its own.
class FreightUploadTest : public HostFixture
{
protected:
    static void SetUpTestSuite()
    {
        s_certificates = new TestCertificates();
        // Created once per suite and freed in TearDownTestSuite; the server needs the certificate
        // set's files, so the certificates are created first.
        s_server = new TlsTestServer(s_certificates->serverCert(), s_certificates->serverKey());
    }
    static void TearDownTestSuite()
    {
        delete s_server;
        delete s_certificates;
        // Nulled after deletion so no dangling pointer remains once the suite ends.
        s_server = nullptr;
        s_certificates = nullptr;
    }
    void SetUp() override
    {
        HostFixture::SetUp();
        exec(FreightTestData());
        // Warehouses 1 and 2 belong to template 2 and 3 is blocked; area 70 has two fee rows for
        // company 1 and two supplementary rows for company 3, and area 71 has one fee row for
        // company 2.
        exec("INSERT INTO G_Cfg_WareHouseList(WareHouseID,WareHouseName,bBlockUp,province,city,town) VALUES "
             "(1,'杭州仓',0,'浙江','杭州','西湖区'),(2,'北京仓',0,'北京','北京市','朝阳区'),(3,'旧仓',1,'','','');"
             "UPDATE g_cfg_logisticfeeTemplate SET WareHouseIDs = '1,2' WHERE LogFTmplID = 2;"
             "INSERT INTO G_Cfg_LogisticFeeArea(AreaID,LogFTmplID,Province,byName) VALUES "
             "(70,2,'浙江省','杭州市,宁波市'),(71,2,'北京市','东城区');"
             "INSERT INTO G_Cfg_LogisticFee(LogisticID,AreaID,BeginWeight,EndWeight,Weight1,Fee,Weight2,Fee2) VALUES "
             "(1,70,0,1000,1000,12,1000,2),(1,70,1000,3000,1000,12,1000,2),(2,71,0,1000,1000,8,500,1.5);"
             "INSERT INTO G_Cfg_LogisticFeeExtra(LogisticID,AreaID,Weight1,Weight2,Fee) VALUES "
             "(3,70,30000,50000,60),(3,70,50000,80000,90);");
        // The server is shared, so a reply set by an earlier test would otherwise carry over; each
        // test starts from a success reply.
        s_server->SetReply(200, "OK", "application/json", "{\"EBusinessID\":\"1390001\",\"Success\":true}");
        m_before = s_server->requests().size();
    }

    // Points the upload at the loopback server, trusts only the test CA file and logs into a
    // folder under this test's temporary directory, which LogText reads back.
    KdnUploadSettings Settings() const
    {
        KdnUploadSettings settings;
        settings.url = s_server->url("/api/freight");
        settings.businessId = "1390001";
        settings.appKey = kAppKey;
        settings.logFolder = m_logs.path().toStdString() + "/Log/IntelliLogistic";
        settings.http.caFile = s_certificates->caFile();
        settings.http.connectTimeoutMs = 5000;
        settings.http.readTimeoutMs = 20000;
        return settings;
    }
    std::string Upload()
    {
        // Progress texts go into m_progress in the order they are reported; template 2 is
        // uploaded.
        KdnFreightUpload upload(ModuleFreightSql(), Settings(), [this](const std::string &text) { m_progress.push_back(text); });
        return upload.Upload(2);
    }
    std::vector<ReceivedRequest> NewRequests() const
    {
        const auto all = s_server->requests();
        // Requests received before this test began are skipped by starting at m_before.
        return std::vector<ReceivedRequest>(all.begin() + static_cast<long>(m_before), all.end());
    }
    std::string LogText() const
    {
        // Concatenates every file in the log folder; a file that cannot be opened is skipped, and
        // a missing folder gives an empty text.
        std::string text;
        const QDir folder(m_logs.path() + "/Log/IntelliLogistic");
        for (const QString &name : folder.entryList(QDir::Files)) {
            QFile file(folder.filePath(name));
            if (file.open(QIODevice::ReadOnly))
                text += file.readAll().toStdString();
        }
        return text;
    }

    static TestCertificates *s_certificates;
    static TlsTestServer *s_server;
    std::size_t m_before = 0;
    QTemporaryDir m_logs;
    std::vector<std::string> m_progress;
};

TestCertificates *FreightUploadTest::s_certificates = nullptr;
TlsTestServer *FreightUploadTest::s_server = nullptr;

TEST_F(FreightUploadTest, KdnUploadPostsSignedFieldsPerWarehouseAndLogsWithoutTheKey)
{
    EXPECT_EQ(Upload(), "物流资费上传成功！");
    EXPECT_EQ(m_progress, (std::vector<std::string>{"正在解析数据，请稍候", "正在上传数据，请稍候"}));
    const auto requests = NewRequests();
    ASSERT_EQ(requests.size(), 2u); // one per warehouse of the template
    const ReceivedRequest &request = requests[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/api/freight");
    EXPECT_EQ(request.headers.at("content-type"), "application/x-www-form-urlencoded");
    std::map<std::string, std::string> fields = FormFields(request.body);
    EXPECT_EQ(fields["RequestType"], "2004");
    EXPECT_EQ(fields["EBusinessID"], "1390001");
    EXPECT_EQ(fields["DataType"], "2");
    // The signature covers RequestData followed by the key, so the receiver can check it without
    // the key being posted.
    EXPECT_EQ(fields["DataSign"], ExpectedSign(fields["RequestData"] + kAppKey));
    EXPECT_EQ(request.body.find(kAppKey), std::string::npos);

    const Json::Value data = ParsedJson(fields["RequestData"]);
    EXPECT_EQ(data["MemberID"].asString(), "1390001");
    // The first request is warehouse 1, and its send address comes from that warehouse's province,
    // city and town, given as the area tree's full names.
    EXPECT_EQ(data["WarehouseID"].asString(), "1");
    EXPECT_EQ(data["SendProvince"].asString(), "浙江省");
    EXPECT_EQ(data["SendCity"].asString(), "杭州市");
    EXPECT_EQ(data["SendExpArea"].asString(), "西湖区");
    // Area 70: two fee rows and the supplementary row of 德邦 for each of its two cities; area 71
    // (a municipality listing a district): one row.
    const Json::Value &detail = data["Detail"];
    ASSERT_EQ(detail.size(), 7u);
    EXPECT_EQ(detail[0]["ShipperCode"].asString(), "SF");
    EXPECT_EQ(detail[0]["ReceiveProvince"].asString(), "浙江省");
    EXPECT_EQ(detail[0]["ReceiveCity"].asString(), "杭州市");
    // A fee row is sent with ShippingType 0; the supplementary rows use 1 and put each of their
    // weight ranges into IntervalList.
    EXPECT_EQ(detail[0]["ShippingType"].asInt(), 0);
    EXPECT_EQ(detail[0]["ExpenseTemplate"]["FirstFee"].asDouble(), 12);
    const Json::Value &extra = detail[4];
    EXPECT_EQ(extra["ShipperCode"].asString(), "DBL");
    EXPECT_EQ(extra["ShippingType"].asInt(), 1);
    ASSERT_EQ(extra["ExpenseTemplate"]["IntervalList"].size(), 2u);
    EXPECT_EQ(extra["ExpenseTemplate"]["IntervalList"][1]["Fee"].asDouble(), 90);
    EXPECT_EQ(detail[6]["ShipperCode"].asString(), "ZTO");
    // Area 71's province is sent without the suffix it is stored with, unlike area 70's province.
    EXPECT_EQ(detail[6]["ReceiveProvince"].asString(), "北京");
    EXPECT_EQ(ParsedJson(FormFields(requests[1].body)["RequestData"])["SendProvince"].asString(), "北京");

    const std::string log = LogText();
    // The log keeps the request type and the request data, but neither the key nor the signature
    // made with it.
    EXPECT_NE(log.find("RequestType=2004"), std::string::npos);
    EXPECT_NE(log.find("\"SendCity\":\"杭州市\""), std::string::npos);
    EXPECT_EQ(log.find(kAppKey), std::string::npos);
    EXPECT_EQ(log.find(fields["DataSign"]), std::string::npos);
}

TEST_F(FreightUploadTest, KdnUploadResultTexts)
{
    s_server->SetReply(200, "OK", "application/json", "{\"Success\":false,\"Reason\":\"模板格式错误\"}");
    // A refusal message is the fixed prefix followed by the server's Reason.
    EXPECT_EQ(Upload(), "上传运费模板失败！模板格式错误");
    EXPECT_EQ(NewRequests().size(), 1u); // the first refusal stops
    s_server->SetReply(200, "OK", "application/json", "");
    // An empty body gets its own message rather than being parsed.
    EXPECT_EQ(Upload(), "返回结果为空！");
}

TEST_F(FreightUploadTest, BadWarehouseAddressesStopBeforeAnyPost)
{
    // Warehouse 1's town is not in the area tree and warehouse 2 has no province, so both appear
    // in one message as id:name lines.
    exec("UPDATE G_Cfg_WareHouseList SET town = '滨江区' WHERE WareHouseID = 1;"
         "UPDATE G_Cfg_WareHouseList SET province = '' WHERE WareHouseID = 2;");
    EXPECT_EQ(Upload(), "请到仓库目录设置下列仓库的地址信息：\n1:杭州仓\n2:北京仓");
    EXPECT_TRUE(NewRequests().empty());

    // Areas are checked before any post too, and so are the companies' platform names.
    exec("UPDATE G_Cfg_WareHouseList SET town = '西湖区' WHERE WareHouseID = 1;"
         "UPDATE G_Cfg_WareHouseList SET province = '北京市' WHERE WareHouseID = 2;"
         "UPDATE G_Cfg_LogisticFeeArea SET byName = '杭州市,温州市' WHERE AreaID = 70;");
    // A city that is not under its area's province in the area tree stops the upload.
    EXPECT_EQ(Upload(), "温州市不属于浙江省!请在物流资费的州省中设置。");
    exec("UPDATE G_Cfg_LogisticFeeArea SET byName = '杭州市' WHERE AreaID = 70;"
         "DELETE FROM G_Sys_GlobalLogistic WHERE LogisticCode = 'SF';");
    EXPECT_EQ(Upload(), "顺丰速运,需要在合作物流公司中设置对应物流公司！");
    EXPECT_TRUE(NewRequests().empty());
}

// Shop 2 has a session key and shop 3 has none; template 2 lists a warehouse id 11 that does not
// exist beside warehouse 1; area 70 splits its cities with a full-width comma, and its first two
// fee rows have the same prices.
class SmartDeliveryTest : public HostFixture
{
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        exec(FreightTestData());
        exec(std::string("INSERT INTO G_Cfg_ShopList(ShopID,ShopName,ShopType,SetAPI,SessionKey,Userid) VALUES "
                         "(2,'天猫店','天猫',1,'") + kSessionKey + "','u2'),(3,'京东店','京东',1,'','u3');"
             "INSERT INTO G_Cfg_WareHouseList(WareHouseID,WareHouseName,bBlockUp) VALUES (1,'杭州仓',0);"
             "UPDATE g_cfg_logisticfeeTemplate SET WareHouseIDs = '11,1' WHERE LogFTmplID = 2;"
             "INSERT INTO G_Cfg_LogisticFeeArea(AreaID,LogFTmplID,Province,byName) VALUES (70,2,'浙江省','杭州市，宁波市');"
             "INSERT INTO G_Cfg_LogisticFee(LogisticID,AreaID,BeginWeight,EndWeight,Weight1,Fee,Weight2,Fee2) VALUES "
             "(1,70,0,1000,1000,12,1000,2),(1,70,1000,3000,1000,12,1000,2),(1,70,3000,9000,1000,10,1000,1.5);"
             "INSERT INTO g_cfg_tbnewlogistic(ShopID) VALUES (2);"
             "INSERT INTO g_cfg_SmartDeliveryList(SmartDeliveryID,ShopID,WarehouseID,Province,City,Area,Town,AddressDetail) "
             "VALUES (1,2,1,'浙江省','杭州市','西湖区','转塘街道','象山路1号');"
             "INSERT INTO g_cfg_smartdeliverycp(SmartDeliveryID,CPCode,LogisticID) VALUES (1,'SF',1);");
    }
    // Each call builds a new offer whose module call records the request text before passing it to
    // the default ModuleCall, so m_sent holds exactly what left the module, across both Update and
    // Query.
    SmartDeliveryPriceOffer Offer()
    {
        return SmartDeliveryPriceOffer(ModuleFreightSql(), [this](const std::string &text) {
            m_sent.push_back(text);
            return SmartDeliveryPriceOffer::ModuleCall()(text);
        });
    }
    std::vector<std::string> m_sent;
};

TEST_F(SmartDeliveryTest, UploadThenDownloadReturnsTheOfferAndTheModuleNeverSendsTheSessionKey)
{
    EXPECT_EQ(Offer().Update(), "上传资费方案成功！");
    // Query returns what the gateway kept from the Update just before.
    const SmartDeliveryPriceOffer::QueryResult result = Offer().Query();
    EXPECT_EQ(result.message, "");
    const Json::Value offers = ParsedJson(result.priceInfoList);
    ASSERT_EQ(offers.size(), 1u);
    EXPECT_EQ(offers[0]["cp_code"].asString(), "SF");
    EXPECT_EQ(offers[0]["send_address"]["detail"].asString(), "象山路1号");
    const Json::Value &entry = offers[0]["price_offer_list"][0];
    EXPECT_EQ(entry["receive_area"]["province"].asString(), "浙江省");
    EXPECT_EQ(entry["receive_area"]["city_list"].size(), 2u); // "，" splits the stored list too
    // The two rows with the same prices are one price rule.
    ASSERT_EQ(entry["price_rule_list"].size(), 2u);
    // Index 1 carries the prices of the two merged rows.
    EXPECT_EQ(entry["price_rule_list"][1]["first_measure_price"].asDouble(), 12);
    EXPECT_EQ(entry["price_rule_list"][1]["continus_measure_price"].asDouble(), 2);

    // One text for the update and one for the query; each names shop 2, and none carries a
    // session.
    ASSERT_EQ(m_sent.size(), 2u);
    for (const std::string &text : m_sent) {
        EXPECT_EQ(text.find(kSessionKey), std::string::npos) << text;
        EXPECT_EQ(text.find("session"), std::string::npos) << text;
        EXPECT_NE(text.find("\"shop_id\":\"2\""), std::string::npos) << text;
    }
}

TEST_F(SmartDeliveryTest, GatewayRefusesSessionsMalformedOffersAndShopsWithoutKey)
{
    // Goes to the gateway through CallPlatformApi directly, without the module, so requests the
    // module would never build can be sent.
    const auto call = [](const std::string &request) {
        return ParsedJson(CallPlatformApi("TB", 69, JsonApiHttpText(0, request, 2, "")));
    };
    Json::Value reply = call(std::string("{\"method\":\"cainiao.smartdelivery.priceoffer.i.query\",\"shop_id\":\"2\","
                                         "\"session\":\"") + kSessionKey + "\"}");
    // A request that carries a session is refused.
    EXPECT_EQ(reply["error_response"]["code"].asString(), "40003");
    reply = call("{\"method\":\"cainiao.smartdelivery.priceoffer.i.update\",\"shop_id\":\"2\",\"cp_price_info\":"
                 "{\"cp_code\":\"SF\",\"send_address\":{\"province\":\"浙江省\",\"city\":\"杭州市\"},\"price_offer_list\":[]}}");
    // An update with an empty price_offer_list is refused.
    EXPECT_EQ(reply["error_response"]["code"].asString(), "41");
    reply = call("{\"method\":\"cainiao.smartdelivery.priceoffer.i.update\",\"shop_id\":\"2\",\"cp_price_info\":"
                 "{\"cp_code\":\"SF\",\"send_address\":{\"province\":\"浙江省\",\"city\":\"杭州市\"},\"price_offer_list\":"
                 "[{\"receive_area\":{\"province\":\"浙江省\"},\"price_rule_list\":[{\"first_measure_weight\":1000,"
                 "\"first_measure_price\":-1,\"continus_measure_weight\":1000,\"continus_measure_price\":2}]}]}}");
    // A negative first-measure price is refused with the same code.
    EXPECT_EQ(reply["error_response"]["code"].asString(), "41");
    reply = call("{\"method\":\"cainiao.smartdelivery.priceoffer.i.query\",\"shop_id\":\"3\"}");
    // A shop without a session key gets its code at the top level rather than under
    // error_response.
    EXPECT_EQ(reply["code"].asString(), "40001");
    // Nothing was kept by the refused updates.
    reply = call("{\"method\":\"cainiao.smartdelivery.priceoffer.i.query\",\"shop_id\":\"2\"}");
    EXPECT_EQ(reply["cainiao_smartdelivery_priceoffer_i_query_response"]["cp_price_info_list"].size(), 0u);
}

} // namespace
} // namespace orva::test
