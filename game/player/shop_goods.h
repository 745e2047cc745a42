#pragma once
// The shop goods row's rule for what a marker's goods are made from: the
// template each sold name loads, so that the school's markers can be checked
// against the templates that exist.
#include <string>

namespace game {

class Main;

// The template of the goods `itemName` (not "bullets", which load nothing):
// "hats/" + name for a hat, "FireWorks" for the four fireworks, "foods/" +
// name for "Beer", "Watermelon", "IceCream", "Onigiri", "foods2/" + name for
// "apple", "banana", "icecream", "grape", "mushroom", "yogurt", otherwise the
// name itself.
std::string goodsTemplatePath(const Main& m, const std::string& itemName);

}  // namespace game
