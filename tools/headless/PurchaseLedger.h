#pragma once
// Whatever the input, nothing is given away: every item or unlock that a confirmed question grants
// is charged its price.  The ledger sums over the run what the confirmed questions granted (at the
// price the question named) and what left the coin balance; coins won in the areas only add.
#include <string>
#include <vector>

namespace ae {
struct MessageBoxRequest;
}

namespace aerostat::headless {

class PurchaseLedger {
public:
    // Takes the store as it is now as the starting point.
    void open();
    // The box on screen is about to be confirmed by this frame's input.
    void confirming(const ae::MessageBoxRequest& box);
    // After a frame: empty while what was charged equals the price of what was granted, else what
    // broke.
    std::string afterFrame();

private:
    struct Holdings {
        int coins = 0;
        // Stocks, lives and owned pilots and areas, each counted as a number.
        std::vector<int> goods;
    };
    static Holdings read();

    Holdings last_;
    std::vector<int> confirmedPrices_;
    long charged_ = 0;
    long owed_ = 0;
};

} // namespace aerostat::headless
