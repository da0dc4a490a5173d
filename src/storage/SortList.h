#pragma once

#include "common/VariantTable.h"

namespace jvane {

// The table that decides which setting files the File page offers: a file is listed when the
// installed modules hold a module for its class of input standard and one for its class of
// output standard.
//   input class:  0 HD (format codes 10..19), 1 SD (0..9), 2 analog RGB (20..29)
//   output class: 0 HD, 1 SD (analog RGB output has no class here)
//   module configuration: RGBIN 16, HDIN 8, SDIN 4, HDOUT 2, SDOUT 1
class SortList {
public:
    static constexpr int InClasses = 3;
    static constexpr int OutClasses = 2;
    static constexpr int Configurations = 32;

    // Gives the table its bounds and every one of its 192 cells (0 or 1).
    void FillSortListTable();

    // Whether a file of these classes is listed under this module configuration. A class pair
    // or configuration the table has no cell for is not listed. Fills the table on first use.
    bool listed(int inClass, int outClass, int moduleConfig);

    const VariantTable &SortListTable() const { return table_; }

private:
    VariantTable table_;
    bool filled_ = false;
};

} // namespace jvane
