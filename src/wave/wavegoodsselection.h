#pragma once

#include "wave/waveschema.h"

#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace orva {

// The screens that ask the goods library, named in its caption.
inline constexpr const char *kWaveGoodsCaller = "波次策略";
inline constexpr const char *kWaveNotContainGoodsCaller = "波次策略不包含";
inline constexpr const char *kPopularWaveGoodsCaller = "单品爆款波次策略";
inline constexpr const char *kPopularWaveNotContainGoodsCaller = "单品爆款波次策略不包含";

// The hand-over with "Goods.dll": stages the current goods in G_sys_FilterGoods under this
// connection's client id, runs the goods selection modally, reads the choice back with goods
// numbers and specification names and removes the client's rows again in every path. nullopt when
// the user cancelled; raises OrvaError when the goods library is not loaded.
std::optional<std::vector<WaveGoods>> SelectWaveGoods(QWidget *owner, const std::vector<WaveGoods> &current,
                                                      const std::string &callerName);

// "<GoodsNO>[_不限规格_]", "<GoodsNO>（<spec>）" or a combination's number, joined by ",".
std::string WaveGoodsText(const std::vector<WaveGoods> &goods);

} // namespace orva
