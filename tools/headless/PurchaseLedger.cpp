#include "tools/headless/PurchaseLedger.h"

#include "Classes/DialogCallbacks.h"
#include "Classes/Keys.h"
#include "engine/platform/MessageBox.h"
#include "engine/store/KeyValueStore.h"

#include <regex>

namespace aerostat::headless {
namespace {

// The price a question names ("... for 1000 qcoins?"), or -1 for a question that sells nothing.
int askedPrice(const ae::MessageBoxRequest& box) {
    if (box.title != dialogs::TitleBuyItem && box.title != dialogs::TitleUnlockPilot &&
        box.title != dialogs::TitleUnlockArea)
        return -1;
    static const std::regex price(R"( for (\d+) qcoins\?$)");
    std::smatch m;
    return std::regex_search(box.text, m, price) ? std::stoi(m[1].str()) : -1;
}

} // namespace

PurchaseLedger::Holdings PurchaseLedger::read() {
    auto& store = ae::KeyValueStore::shared();
    Holdings h;
    h.coins = store.getInt(keys::Qcoins, 0);
    for (const char* stock : {keys::BalloonLife, keys::PowerShield, keys::PowerMissile, keys::PowerBlast})
        h.goods.push_back(store.getInt(stock, 0));
    for (int n = 2; n <= 5; ++n) {
        h.goods.push_back(store.getBool(keys::pilotUnlock(n), false) ? 1 : 0);
        h.goods.push_back(store.getBool(keys::areaUnlock(n), false) ? 1 : 0);
    }
    return h;
}

void PurchaseLedger::open() {
    last_ = read();
    confirmedPrices_.clear();
    charged_ = owed_ = 0;
}

void PurchaseLedger::confirming(const ae::MessageBoxRequest& box) {
    if (const int price = askedPrice(box); price >= 0) confirmedPrices_.push_back(price);
}

std::string PurchaseLedger::afterFrame() {
    const Holdings now = read();
    if (now.coins < last_.coins) charged_ += last_.coins - now.coins;
    // Each thing gained answers one confirmed question, in the order they were confirmed; what is
    // gained with no question pending (an area won) costs nothing.
    std::size_t answered = 0;
    for (std::size_t i = 0; i < now.goods.size() && i < last_.goods.size(); ++i)
        for (int gained = now.goods[i] - last_.goods[i]; gained > 0 && answered < confirmedPrices_.size(); --gained)
            owed_ += confirmedPrices_[answered++];
    confirmedPrices_.clear();
    last_ = now;
    if (charged_ == owed_) return {};
    return "coins charged " + std::to_string(charged_) + " for purchases worth " + std::to_string(owed_);
}

} // namespace aerostat::headless
