/*
 * Builds and stores position names for a warehouse. Generate checks the layer and position
 * counters, resolves the comma-separated shelf names to ShelfIDs, and forms every shelf × layer ×
 * position combination through ComposeName. InsertGenerated then refuses any name repeated within
 * the list or already stored, reads each shelf's area and warehouse once, and writes all rows in
 * one ExecSQL call. Both functions report refused input through an EditProblem and leave it empty
 * on success.
 */
#include "positions/positionsgenerator.h"

#include "core/sqlquote.h"
#include "data/dataroutines.h"

#include "orva/dataset.h"
#include "orva/error.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace orva::positions {

namespace {

// Names per lookup and rows per INSERT statement: well inside the server's packet size.
constexpr std::size_t kLookupChunk = 5000;
constexpr std::size_t kInsertChunk = 2000;

// One set of error texts per counter, so the same checks serve both layers and positions.
struct CounterMessages
{
    const char *digits;
    const char *start;
    const char *end;
    const char *tooFew;
    const char *tooMany;
    const char *endBeforeStart;
    const char *overLimit;
};

constexpr CounterMessages kLayerMessages{"层数必须为数值！", "起始值必须为数值！", "终止值必须为数值！",
                                         "层数不能小于1!",  "层数过大!",          "终止值不能小于起始值!",
                                         "不能超过200层!"};
constexpr CounterMessages kPositionMessages{"位数必须为有效的整数值！", "起始值必须为有效的整数值！",
                                            "终止值必须为有效的整数值！", "位数不能小于1!", "位数过大!",
                                            "终止值不能小于起始值!", "不能超过200个货位!"};

// A counter whose digit text is empty or exactly "0" is off. "00" is not off, and it fails later
// as fewer than one digit.
bool Unused(const NameCounter &counter)
{
    const QString digits = QString::fromStdString(counter.digits).trimmed();
    return digits.isEmpty() || digits == u"0";
}

bool NonNegative(const std::string &text)
{
    return IsInteger(text) && QString::fromStdString(text).trimmed().toLongLong() >= 0;
}

long long Number(const std::string &text)
{
    return QString::fromStdString(text).trimmed().toLongLong();
}

// Checks run in a fixed order and the first failure wins: digit text, start, end, then the digit
// range, end before start, and the count limit. The control name is built from the prefix, so
// "Layer" gives "edtLayerDigits" or "edtLayerEnd".
std::optional<EditProblem> CheckCounter(const NameCounter &counter, const CounterMessages &text, const char *prefix)
{
    if (Unused(counter))
        return std::nullopt;
    const std::string control(prefix);
    if (!IsInteger(counter.digits))
        return EditProblem{text.digits, "edt" + control + "Digits"};
    if (!NonNegative(counter.start))
        return EditProblem{text.start, "edt" + control + "Start"};
    if (!NonNegative(counter.end))
        return EditProblem{text.end, "edt" + control + "End"};
    const long long digits = Number(counter.digits);
    if (digits < 1)
        return EditProblem{text.tooFew, "edt" + control + "Digits"};
    if (digits > kMaxDigits)
        return EditProblem{text.tooMany, "edt" + control + "Digits"};
    const long long start = Number(counter.start);
    const long long end = Number(counter.end);
    if (end < start)
        return EditProblem{text.endBeforeStart, "edt" + control + "End"};
    // The count is inclusive: start 5 and end 14 make 10 values.
    if (end - start + 1 > kMaxPerCounter)
        return EditProblem{text.overLimit, "edt" + control + "End"};
    return std::nullopt;
}

// The counter's numbers as name parts; one empty part when the counter is not used.
std::vector<std::string> CounterParts(const NameCounter &counter)
{
    // The single empty part keeps the product from being empty. With the layer counter off, each
    // shelf still yields one name per position.
    if (Unused(counter))
        return {std::string()};
    std::vector<std::string> parts;
    const int digits = static_cast<int>(Number(counter.digits));
    // Example: digits 2, start 8 and end 10 give "08", "09" and "10".
    for (long long n = Number(counter.start); n <= Number(counter.end); ++n)
        parts.push_back(PaddedNumber(n, digits));
    return parts;
}

std::string ClashOf(const std::exception &error)
{
    // "Duplicate entry '<name>' for key 'UX_PositionsList_Name'"
    const std::string text = error.what();
    const std::size_t open = text.find("Duplicate entry '");
    const std::size_t close = text.rfind("' for key");
    // 17 is the length of "Duplicate entry '". A message lacking either marker, or with nothing
    // between them, gives "".
    if (open == std::string::npos || close == std::string::npos || close <= open + 17)
        return std::string();
    return text.substr(open + 17, close - open - 17);
}

} // namespace

std::optional<EditProblem> CheckCounters(const GenerationInput &input)
{
    if (auto problem = CheckCounter(input.layer, kLayerMessages, "Layer"))
        return problem;
    return CheckCounter(input.position, kPositionMessages, "Position");
}

std::string PaddedNumber(long long number, int digits)
{
    std::string text = std::to_string(number);
    if (static_cast<int>(text.size()) < digits)
        text.insert(0, static_cast<std::size_t>(digits) - text.size(), '0');
    return text;
}

std::string ComposeName(const GenerationInput &input, const std::string &shelfName, const std::string &layer,
                        const std::string &position)
{
    const std::string parts[] = {input.areaNo, shelfName, layer, position};
    const std::string separators[] = {input.separator1, input.separator2, input.separator3};
    std::string name;
    bool previous = false;
    // Empty parts are skipped, and each kept part after the first is preceded by the separator of
    // its own slot. Example: areaNo "A", shelf "S1", layer off, position "03" and separators "-",
    // "-", "_" give "A-S1_03".
    for (int i = 0; i < 4; ++i) {
        if (parts[i].empty())
            continue;
        if (previous)
            name += separators[i - 1];
        name += parts[i];
        previous = true;
    }
    return name;
}

std::vector<GeneratedPosition> Generate(long long warehouseId, const GenerationInput &input,
                                        std::optional<EditProblem> &problem)
{
    std::vector<GeneratedPosition> generated;
    // A counter problem returns here, before any shelf query runs.
    problem = CheckCounters(input);
    if (problem)
        return generated;
    std::vector<std::pair<long long, std::string>> shelves;
    for (const QString &piece : QString::fromStdString(input.shelfNames).split(u',', Qt::SkipEmptyParts)) {
        const std::string name = piece.trimmed().toStdString();
        if (name.empty())
            continue;
        // Each name is looked up within this warehouse only. One unknown name refuses the whole
        // run.
        const std::string id = Scalar("select ShelfID from G_Cfg_ShelfList where WarehouseID= " + std::to_string(warehouseId) +
                                      " and ShelfName= " + QuotedStr(name));
        if (id.empty()) {
            problem = EditProblem{"请选择货架！", "edtShelf"};
            return generated;
        }
        shelves.emplace_back(std::stoll(id), name);
    }
    // A text made only of commas or blanks leaves no shelf and is refused like an unknown name.
    if (shelves.empty()) {
        problem = EditProblem{"请选择货架！", "edtShelf"};
        return generated;
    }
    const std::vector<std::string> layers = CounterParts(input.layer);
    const std::vector<std::string> places = CounterParts(input.position);
    generated.reserve(shelves.size() * layers.size() * places.size());
    // Shelves run outermost and positions innermost, so names come out shelf by shelf in the typed
    // order. A shelf typed twice yields repeated names, which InsertGenerated refuses.
    for (const auto &[shelfId, shelfName] : shelves)
        for (const std::string &layer : layers)
            for (const std::string &place : places)
                generated.push_back({shelfId, shelfName, ComposeName(input, shelfName, layer, place)});
    return generated;
}

long long InsertGenerated(const std::vector<GeneratedPosition> &positions, std::optional<EditProblem> &problem)
{
    // Cleared first, so an empty list returns 0 with no problem.
    problem.reset();
    if (positions.empty())
        return 0;
    const auto clash = [&problem](const std::string &name) { problem = EditProblem{"货位名[" + name + "]不能重复！", ""}; };

    // Against each other: the names compare as the unique key does (case and trailing blanks
    // aside, which the key catches below).
    std::unordered_set<std::string> seen;
    seen.reserve(positions.size());
    for (const GeneratedPosition &position : positions) {
        // This pass compares exact text; the first repeat in generation order is reported.
        if (!seen.insert(position.name).second) {
            clash(position.name);
            return 0;
        }
    }
    // Against the table, a chunk of names per query; the first clash in generation order wins.
    std::unordered_set<std::string> stored;
    for (std::size_t from = 0; from < positions.size(); from += kLookupChunk) {
        std::string list;
        for (std::size_t i = from; i < std::min(positions.size(), from + kLookupChunk); ++i)
            list += (list.empty() ? "" : ",") + QuotedStr(positions[i].name);
        QueryGuard query = OpenSQL("select PositionsName from G_Cfg_PositionsList where PositionsName in (" + list + ")");
        Dataset &rows = query.dataset();
        for (rows.First(); !rows.Eof(); rows.Next())
            stored.insert(QString::fromStdString(rows.FieldAt(0).AsString()).toLower().toStdString());
    }
    if (!stored.empty()) {
        for (const GeneratedPosition &position : positions) {
            if (stored.count(QString::fromStdString(position.name).toLower().toStdString())) {
                clash(position.name);
                return 0;
            }
        }
    }
    // One batch: each position takes its shelf's area and warehouse.
    std::unordered_map<long long, std::string> shelfPlace; // ShelfID -> "WAreaID," / ",WareHouseID"
    for (const GeneratedPosition &position : positions) {
        // One query per distinct shelf. A shelf that no longer exists refuses the run before
        // anything is written.
        if (shelfPlace.count(position.shelfId))
            continue;
        QueryGuard query = OpenSQL("select WAreaID,WareHouseID from G_Cfg_ShelfList where ShelfID = " +
                                   std::to_string(position.shelfId));
        Dataset &rows = query.dataset();
        if (rows.IsEmpty()) {
            problem = EditProblem{"请选择货架！", "edtShelf"};
            return 0;
        }
        rows.First();
        // The map value has the form "WAreaID|WareHouseID" and is split again at the bar when each
        // row is written.
        shelfPlace[position.shelfId] = std::to_string(rows.FieldAt(0).AsInteger()) + "|" +
                                       std::to_string(rows.FieldAt(1).AsInteger());
    }
    std::string batch;
    batch.reserve(positions.size() * 64);
    // One insert statement per kInsertChunk rows, all joined with ";" into one text. With chunks
    // of 2000, 4500 positions give three statements of 2000, 2000 and 500 rows.
    for (std::size_t from = 0; from < positions.size(); from += kInsertChunk) {
        batch += "insert into G_Cfg_PositionsList (WAreaID,PositionsName,OrderPos,ShelfID,nLength,nWidth,nHeight,WareHouseID) values ";
        for (std::size_t i = from; i < std::min(positions.size(), from + kInsertChunk); ++i) {
            const std::string &place = shelfPlace[positions[i].shelfId];
            const std::size_t bar = place.find('|');
            // OrderPos is the position's place in the whole list, counted from 1 across chunks.
            // Length, width and height start at 0.
            batch += std::string(i == from ? "" : ",") + "(" + place.substr(0, bar) + "," + QuotedStr(positions[i].name) +
                     "," + std::to_string(i + 1) + "," + std::to_string(positions[i].shelfId) + ",0,0,0," +
                     place.substr(bar + 1) + ")";
        }
        batch += ";";
    }
    try {
        ExecSQL(batch);
    } catch (const std::exception &error) {
        // Only a refusal on the name key turns into a clash message, with the name taken from the
        // server text. Other errors propagate to the caller.
        if (!IsDuplicateOf(error, "UX_PositionsList_Name"))
            throw;
        clash(ClashOf(error));
        return 0;
    }
    // On success the return value is the number of positions written.
    return static_cast<long long>(positions.size());
}

} // namespace orva::positions
