// Finds what changed between two frames' draw lists, so that a platform repaints and sends only that.
#include "raster/damage.hpp"

#include <cassert>
#include <cstddef>
#include <variant>

namespace vimbra {
namespace {

using Box = PixelBox;

// Equal commands paint equal pixels; a text is compared by what it says, not by where the list keeps it.
bool same_command(const DrawList& a, const DrawCmd& x, const DrawList& b, const DrawCmd& y) {
    const Text* tx = std::get_if<Text>(&x.shape);
    const Text* ty = std::get_if<Text>(&y.shape);
    if (tx == nullptr || ty == nullptr) return x == y;
    return x.color == y.color && tx->pen == ty->pen && tx->size == ty->size && text_of(a, *tx) == text_of(b, *ty);
}

// Adds a box, merging it with those it overlaps, and with the nearest one when there is no room left.
void add_damage(Damage& damage, Box b) {
    if (is_empty(b)) return;
    for (;;) {
        int merge = -1;
        for (int k = 0; k < damage.count && merge < 0; ++k)
            if (!is_empty(intersection(damage.boxes[k], b))) merge = k;
        if (merge < 0 && damage.count < Damage::MAX_BOXES) break;
        if (merge < 0) {
            long least = -1;
            for (int k = 0; k < damage.count; ++k) {
                const long growth = area(union_of(damage.boxes[k], b)) - area(damage.boxes[k]);
                if (least < 0 || growth < least) {
                    least = growth;
                    merge = k;
                }
            }
        }
        b = union_of(b, damage.boxes[merge]);
        damage.boxes[merge] = damage.boxes[--damage.count];
    }
    damage.boxes[damage.count++] = b;
}

}  // namespace

Damage find_damage(const DrawList& next, const DrawList& shown, PixelView view) {
    assert(is_valid(view));
    Damage damage;
    const std::span<const DrawCmd> a = next.cmds, b = shown.cmds;
    if (a.empty() || !std::holds_alternative<Clear>(a.front().shape)) {
        damage.everything = true;
        return damage;
    }
    const auto changed = [&](const DrawList& list, const DrawCmd& cmd) {
        add_damage(damage, intersection(reach_of(list, cmd, view), whole_view(view)));
    };
    // Walks both lists side by side. Where they part, the nearest command that one list has and the other has a
    // little further on joins them again: a pellet eaten is one command missing, a figure moved is a changed one.
    // Every command that pairs with none may paint differently, and every pixel that none of those can reach is
    // painted by the same commands in the same order.
    constexpr std::size_t LOOKAHEAD = 8;
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (same_command(next, a[i], shown, b[j])) {
            ++i, ++j;
            continue;
        }
        std::size_t skip_a = 0, skip_b = 0;
        for (std::size_t k = 1; k <= LOOKAHEAD && skip_a + skip_b == 0; ++k) {
            if (i + k < a.size() && same_command(next, a[i + k], shown, b[j]))
                skip_a = k;
            else if (j + k < b.size() && same_command(next, a[i], shown, b[j + k]))
                skip_b = k;
        }
        if (skip_a + skip_b == 0) skip_a = skip_b = 1;  // a command changed in place
        for (; skip_a > 0; --skip_a) changed(next, a[i++]);
        for (; skip_b > 0; --skip_b) changed(shown, b[j++]);
    }
    for (; i < a.size(); ++i) changed(next, a[i]);
    for (; j < b.size(); ++j) changed(shown, b[j]);
    // Beyond half the view, painting it all at once costs less than clipping every shape to the boxes.
    long total = 0;
    for (const Box& box : damage.used()) total += area(box);
    if (2 * total > area(whole_view(view))) damage = Damage{.everything = true};
    return damage;
}

Damage paint_changes(const DrawList& next, const DrawList* shown, PixelView view) {
    const Damage damage = shown != nullptr ? find_damage(next, *shown, view) : Damage{.everything = true};
    if (damage.everything)
        rasterize(next, view);
    else if (damage.count > 0)
        rasterize(next, view, damage.used());
    return damage;
}

}  // namespace vimbra
