#pragma once
#include <functional>

/// The coin balance: one figure, saved under "PlayerCoins". Each scene keeps a copy of it on
/// screen (the menu's `Coins`, the player's `PlayerCoins`); every change goes through `add`,
/// which moves the saved figure and then tells every live copy, so no copy can write a stale
/// figure over a payment made elsewhere. Game thread only.
class CoinBalance {
  public:
    /// A live copy of the balance for as long as it exists.
    /// Held as a member of the component whose field it keeps, so it ends with that component.
    class Holder {
      public:
        Holder() = default;
        /// A copied component follows nothing until it starts following itself.
        Holder(const Holder&) {}
        Holder& operator=(const Holder&) { return *this; }
        ~Holder();

        /// From now on `update` is told every new figure (replacing what it was told before).
        void follow(std::function<void(int)> update);

      private:
        friend class CoinBalance;
        std::function<void(int)> update_;
    };

    /// The saved figure.
    static int stored();
    /// Adds amount (negative spends) to the saved figure, saves it at once, tells every live
    /// holder in the order they were made, and returns the new figure.
    static int add(int amount);
    /// How many holders are alive.
    static int holders();
};
