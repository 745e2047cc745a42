#pragma once
// The player as the fast-food waiter: what an assembled tray is called when
// it is handed over, and what a customer pays for the order it asked for.
#include <string>

namespace game {

class tray;

// "no bun" without a bun; with no fish, two steaks and two cheeses a
// "double_cheese_burger", two steaks a "double_burger", one steak and a
// cheese a "cheese_burger", one steak alone a "burger"; fish without steak a
// "fish_burger"; anything else "unknown".
std::string burgerName(const tray& t);

// Cents paid to the waiter for a delivery that matches the order.
int deliveryPay(const std::string& itemName);

}  // namespace game
