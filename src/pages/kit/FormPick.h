// Part of a settings table, by control id, for a page that lays its form out in several
// pieces (a column of options, a group of its own): the controls in the order asked.
//
//     QGridLayout* address = kit::formLayout(*this, kit::pick(kSettings, { kLabelIp, kEditIp }));
#pragma once

#include "pages/kit/Settings.h"

#include <initializer_list>
#include <vector>

namespace kit
{

template<class Page, std::size_t N>
std::vector<Control> pick(const Setting<Page> (&settings)[N], std::initializer_list<int> ids)
{
    std::vector<Control> out;
    for (int id : ids) {
        for (const auto& s : settings) {
            if (s.control.id == id)
                out.push_back(s.control);
        }
    }
    return out;
}

} // namespace kit
