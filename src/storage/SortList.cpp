#include "storage/SortList.h"

#include <QtGlobal>

namespace jvane {

namespace {
// The module each class needs.
constexpr int InModule[SortList::InClasses] = {8, 4, 16};   // HDIN, SDIN, RGBIN
constexpr int OutModule[SortList::OutClasses] = {2, 1};     // HDOUT, SDOUT
} // namespace

void SortList::FillSortListTable()
{
    table_.SetBounds({0, InClasses - 1, 0, OutClasses - 1, 0, Configurations - 1});
    for (int i = 0; i < InClasses; ++i) {
        for (int o = 0; o < OutClasses; ++o) {
            for (int c = 0; c < Configurations; ++c) {
                const bool fits = (c & InModule[i]) && (c & OutModule[o]);
                // HD in to SD out on HDIN + SDOUT alone is never offered.
                const bool listed = fits && !(i == 0 && o == 1 && c == 9);
                table_.SetValue({i, o, c}, QVariant::fromValue(qint16(listed ? 1 : 0)));
            }
        }
    }
    filled_ = true;
}

bool SortList::listed(int inClass, int outClass, int moduleConfig)
{
    if (inClass < 0 || inClass >= InClasses || outClass < 0 || outClass >= OutClasses
        || moduleConfig < 0 || moduleConfig >= Configurations)
        return false;
    if (!filled_)
        FillSortListTable();
    return table_.get(inClass, outClass, moduleConfig).toInt() == 1;
}

} // namespace jvane
