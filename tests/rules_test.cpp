/*
 * Exercises the game's rules one function at a time, from the wall test through steps, steering,
 * pellets, the chaser, capture, reset and winning to the folding of key events. Tables of cases
 * carry a label or the input into the failure message, so a failing row can be found. Each test
 * builds its own grid or GameState, so their order does not matter. The expected numbers rest on
 * 32-pixel tiles, a box reaching 8.96 pixels from its centre, 140 pixels per second for the player
 * and 70 for the chaser; changing one of these or the maze means reworking the tables.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "rules/chaser.hpp"
#include "rules/ending.hpp"
#include "rules/movement.hpp"
#include "rules/player.hpp"

namespace vimbra {
namespace {

// At 140 pixels per second the player covers about 2.33 pixels in one such frame.
constexpr float FRAME = 1.0f / 60.0f;
// y grows downward, so UP is negative.
constexpr Vector2 UP{0, -1}, DOWN{0, 1}, LEFT{-1, 0}, RIGHT{1, 0};

// Fills only the held bits; pressed keeps its default, since steering is tested on keys that are
// down.
Keys held(std::initializer_list<Key> keys) {
    Keys k;
    for (Key key : keys) k.held |= key_bit(key);
    return k;
}

// A corner at 40.96 - 8.96 = 32 already belongs to column 1, while one float lower it falls into
// the wall column 0; nextafter makes that smallest possible difference. On the other side 279.04 +
// 8.96 = 288 is the first x of column 9. Anything outside the maze counts as wall.
TEST(HitsWall, TestsTheBoxCornersAgainstTileBorders) {
    const TileGrid grid = build_grid();
    struct Case {
        const char* what;
        Vector2 p;
        bool hits;
    } const cases[] = {
        {"start tile", {48, 48}, false},
        {"left corners exactly on x = 32 read column 1", {40.96f, 48}, false},
        {"left corners just left of x = 32", {std::nextafter(40.96f, 0.0f), 48}, true},
        {"top corners exactly on y = 32 read row 1", {48, 40.96f}, false},
        {"right corners just short of the column-9 wall", {std::nextafter(279.04f, 0.0f), 48}, false},
        {"right corners on the column-9 wall", {279.04f, 48}, true},
        {"centre on a wall tile", {16, 16}, true},
        {"box outside the maze", {-100, 48}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(hits_wall(grid, c.p), c.hits) << c.what;
}

// A step of 0.1 s is 14 pixels. Only the destination is tested: from x = 270, half a second leads
// to 340, where the box starts at 331.04, past the wall tile that spans 288 to 320. Leftward from
// 48 the box would reach 25.04, so the whole step is refused.
TEST(TryMove, TakesWholeStepsOrNone) {
    const TileGrid grid = build_grid();
    struct Case {
        const char* what;
        Vector2 pos, dir;
        float dt;
        Vector2 expected;
    } const cases[] = {
        {"free step right", {48, 48}, RIGHT, 0.1f, {62, 48}},
        {"zero duration keeps the position", {48, 48}, RIGHT, 0.0f, {48, 48}},
        {"zero duration even when pressed against a wall", {40.96f, 48}, LEFT, 0.0f, {40.96f, 48}},
        {"step into the border is dropped, not shortened", {48, 48}, LEFT, 0.1f, {48, 48}},
        {"no sliding: blocked step down is not retried sideways", {100, 55}, DOWN, 0.1f, {100, 55}},
        {"long frame carries the figure across a one-tile wall", {270, 48}, RIGHT, 0.5f, {340, 48}},
    };
    for (const Case& c : cases) EXPECT_EQ(try_move(grid, c.pos, c.dir, PLAYER_SPEED, c.dt), c.expected) << c.what;
}

// Three steps bring x from 48 to about 41.0; the fourth would end near 38.67 and is refused,
// leaving a gap smaller than one step. A frame of 0.0001 s moves only 0.014 pixels, which still
// fits, so a refusal must not be kept as a state.
TEST(TryMove, RefusedStepIsForgottenByTheNextShorterFrame) {
    const TileGrid grid = build_grid();
    Vector2 pos{48, 48};
    for (int i = 0; i < 10; ++i) pos = try_move(grid, pos, LEFT, PLAYER_SPEED, FRAME);
    EXPECT_GE(pos.x, 40.96f);
    EXPECT_LT(pos.x, 40.96f + PLAYER_SPEED * FRAME);
    const Vector2 stuck = try_move(grid, pos, LEFT, PLAYER_SPEED, FRAME);
    EXPECT_EQ(stuck, pos);
    EXPECT_LT(try_move(grid, pos, LEFT, PLAYER_SPEED, 0.0001f).x, pos.x);
}

// Priority runs up, down, left, right, with the arrow and letter keys equal, so opposite keys do
// not cancel: A with D gives left. R gives no direction.
TEST(Steering, KeyTableTopRowWins) {
    struct Case {
        Keys keys;
        Vector2 expected;
    } const cases[] = {
        {held({}), {0, 0}},
        {held({Key::R}), {0, 0}},
        {held({Key::Up}), UP},
        {held({Key::W}), UP},
        {held({Key::Up, Key::Right}), UP},
        {held({Key::D, Key::S}), DOWN},
        {held({Key::Left, Key::Down}), DOWN},
        {held({Key::A, Key::D}), LEFT},
        {held({Key::Right}), RIGHT},
        {held({Key::D}), RIGHT},
    };
    for (const Case& c : cases) EXPECT_EQ(requested_direction(c.keys), c.expected) << c.keys.held;
}

struct SteerCase {
    const char* what;
    Vector2 pos, dir;
    Keys keys;
    Vector2 expected_dir;
};

// With a duration of zero the figure stays put and only the direction can change. At x = 42 the
// box edge is 1.04 pixels from the wall, less than the probe needs; at x = 48 the 7.04 pixels are
// enough. A refused request keeps the old direction.
TEST(Steering, TurnsOnlyWhereTheProbeFits) {
    const SteerCase cases[] = {
        {"any key at start: up toward the wall", {48, 48}, RIGHT, held({Key::Up}), UP},
        {"turning back the way it came", {100, 48}, RIGHT, held({Key::Left}), LEFT},
        {"toward a wall on the corridor's centre line", {100, 48}, RIGHT, held({Key::Down}), DOWN},
        {"pressed against the left wall, left is refused", {42, 48}, UP, held({Key::A}), UP},
        {"up blocked, right free: only up is asked for", {100, 42}, LEFT, held({Key::Up, Key::Right}), LEFT},
        {"off-centre beside a side wall, right is refused", {55, 80}, DOWN, held({Key::Right}), DOWN},
    };
    for (const SteerCase& c : cases) {
        GameState s;
        s.player_pos = c.pos;
        s.player_dir = c.dir;
        steer_player(s, c.keys, 0.0f);
        EXPECT_EQ(s.player_dir, c.expected_dir) << c.what;
    }
}

// Row 5 spans y = 160 to 192, so the box fits its opening only for y from 168.96 to 183.04. That
// is about six frames of travel, too wide to be stepped over. With two held frames the key is gone
// near y = 84.7, long before the opening.
TEST(Steering, HeldTurnIsTakenAtTheOpeningAndALostOneIsNot) {
    // Off the centre line of column 1 so that the side wall refuses the probe until row 5 opens to the right.
    for (const int held_frames : {400, 2}) {
        GameState s;
        s.player_pos = {55, 80};
        s.player_dir = DOWN;
        for (int i = 0; i < 400; ++i) steer_player(s, i < held_frames ? held({Key::Right}) : Keys{}, FRAME);
        if (held_frames == 400) {
            EXPECT_EQ(s.player_dir, RIGHT);
            EXPECT_GE(s.player_pos.y, 5 * 32 + HITBOX_HALF);
            EXPECT_LT(s.player_pos.y, 6 * 32 - HITBOX_HALF);
        } else {
            EXPECT_EQ(s.player_dir, DOWN) << "a refused request is not remembered";
            EXPECT_EQ(s.player_pos.x, 55);
        }
    }
}

// An x of exactly 100 shows that the turn comes before the step: moving first would have carried
// the figure right by 2.33 pixels.
TEST(Steering, TurnTowardAWallHaltsAgainstItFacingIt) {
    GameState s;
    s.player_pos = {100, 48};
    for (int i = 0; i < 30; ++i) steer_player(s, held({Key::Up}), FRAME);
    EXPECT_EQ(s.player_dir, UP);
    EXPECT_EQ(s.player_pos.x, 100);
    EXPECT_GE(s.player_pos.y, 40.96f);
    EXPECT_LT(s.player_pos.y, 40.96f + PLAYER_SPEED * FRAME);
}

// Eating happens even in a frame of zero duration, on the tile under the centre.
TEST(Pellets, OnlyThePelletUnderTheCentreIsEatenOncePerFrame) {
    GameState s;
    steer_player(s, {}, 0.0f);
    EXPECT_EQ(s.score, 10);
    EXPECT_EQ(s.grid.rows[1][1], EMPTY);
    steer_player(s, {}, 0.0f);
    EXPECT_EQ(s.score, 10) << "an eaten tile gives nothing";
    // A step of 20 pixels lands on tile (2, 1): its pellet is eaten, not the ones the box overlaps.
    s.player_pos = {48, 48};
    // The centre goes from 48 to 68, into column 2, which starts at 64. Two of the 118 pellets are
    // then gone.
    steer_player(s, {}, 20.0f / PLAYER_SPEED);
    EXPECT_EQ(s.score, 20);
    EXPECT_EQ(count_pellets(s.grid), 116u);
}

TEST(Chaser, ChoosesTheLongerAxisThenTheOther) {
    struct Case {
        const char* what;
        Vector2 chaser, player;
        Vector2 first, second;
    } const cases[] = {
        {"longer x to the right", {100, 100}, {110, 103}, RIGHT, DOWN},
        {"longer x to the left", {100, 100}, {90, 103}, LEFT, DOWN},
        {"longer y upward", {100, 100}, {103, 90}, UP, RIGHT},
        {"equal distances choose vertical", {100, 100}, {105, 95}, UP, RIGHT},
        {"level on x (+0) gives +1 on x", {100, 100}, {100, 130}, DOWN, RIGHT},
        {"level on y (+0) gives +1 on y", {100, 100}, {70, 100}, LEFT, DOWN},
        {"-0 on x gives -1 on x", {0.0f, 100}, {-0.0f, 130}, DOWN, LEFT},
        {"first frame: left along row 11", CHASER_START, {48 + 140.0f / 60.0f, 48}, LEFT, UP},
    };
    for (const Case& c : cases) {
        const ChaserChoices got = chaser_choices(c.chaser, c.player);
        EXPECT_EQ(got.first, c.first) << c.what;
        EXPECT_EQ(got.second, c.second) << c.what;
    }
}

// A step is 7 pixels and is not shortened to the target: at distance 1.01 the chaser overshoots
// the player, which is why it rests at 1.0 and below. In the corner, right would put the box edge
// at 581.96, past the wall at 576, and down at 389.96, past 384.
TEST(Chaser, StepsFirstChoiceElseSecondElseStays) {
    struct Case {
        const char* what;
        Vector2 chaser, player;
        Vector2 expected;
    } const cases[] = {
        {"first choice free", {100, 48}, {200, 48}, {107, 48}},
        {"first blocked, second free", {42, 100}, {0, 110}, {42, 107}},
        {"level with the player: second goes to +y, away from it", {42, 100}, {20, 100}, {42, 107}},
        {"both blocked in a corner", {566, 374}, {640, 374}, {566, 374}},
        {"inside the dead zone (distance 1.0)", {100, 48}, {101, 48}, {100, 48}},
        {"just outside the dead zone", {100, 48}, {101.01f, 48}, {107, 48}},
    };
    for (const Case& c : cases) {
        GameState s;
        s.chaser_pos = c.chaser;
        s.player_pos = c.player;
        move_chaser(s, 0.1f);
        EXPECT_NEAR(s.chaser_pos.x, c.expected.x, 1e-4f) << c.what;
        EXPECT_NEAR(s.chaser_pos.y, c.expected.y, 1e-4f) << c.what;
    }
}

// The player stands at the origin, so the chaser's nonzero coordinate is the distance itself.
// Exactly CATCH_DISTANCE does not count as caught.
TEST(Capture, StrictlyCloserThanTheCatchDistance) {
    struct Case {
        Vector2 chaser;
        bool caught;
    } const cases[] = {
        {{17.5f, 0}, true}, {{CATCH_DISTANCE, 0}, false}, {{17.601f, 0}, false},
        {{16, 0}, true},    {{0, 17.5f}, true},           {{0, 18}, false},
        {{0, 0}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(is_caught({0, 0}, c.chaser), c.caught) << c.chaser.x << "," << c.chaser.y;
}

// new_game restores the maze, positions, direction and score but not won or game_over, so code
// that starts a round with it still sees the old outcome until it clears them.
TEST(GameStateTest, StartValuesAndNewGameLeavesTheFlags) {
    GameState s;
    EXPECT_EQ(s.player_pos, (Vector2{48, 48}));
    EXPECT_EQ(s.player_dir, RIGHT);
    EXPECT_EQ(s.chaser_pos, (Vector2{560, 368}));
    EXPECT_EQ(s.score, 0);
    EXPECT_EQ(count_pellets(s.grid), 118u);
    EXPECT_FALSE(s.game_over);
    EXPECT_FALSE(s.won);

    // Each field checked above gets a different value first, so that a reset which skips one shows
    // up.
    s.won = true;
    s.game_over = true;
    s.score = 1180;
    s.player_pos = {300, 300};
    s.player_dir = UP;
    s.chaser_pos = {1, 1};
    s.grid.rows[1][1] = EMPTY;
    new_game(s);
    EXPECT_TRUE(s.won);
    EXPECT_TRUE(s.game_over);
    EXPECT_EQ(s.score, 0);
    EXPECT_EQ(s.player_pos, PLAYER_START);
    EXPECT_EQ(s.player_dir, RIGHT);
    EXPECT_EQ(s.chaser_pos, CHASER_START);
    EXPECT_EQ(count_pellets(s.grid), 118u);
}

TEST(WinTest, SetsWonOnlyWithNoPelletLeft) {
    GameState s;
    win_if_all_eaten(s);
    EXPECT_FALSE(s.won);
    // Only pellets are replaced; walls remain and must not hold up the win.
    for (auto& row : s.grid.rows)
        for (char32_t& tile : row)
            if (tile == PELLET) tile = EMPTY;
    win_if_all_eaten(s);
    EXPECT_TRUE(s.won);
}

// How both platforms fold key events between two frames.
TEST(KeyEvents, APressLastsUntilTheFrameAndARepeatIsNone) {
    struct Event {
        Key key;
        bool down;
        bool repeat;
    };
    // expected describes the keys at the end of the frame, after all events in order.
    struct Case {
        const char* what;
        std::vector<Event> events;
        Keys expected;
    };
    // Releasing a key clears its held bit but not its pressed bit, so a tap shorter than a frame
    // still reaches the game. A repeat sets held without pressed, even when no first press was
    // seen.
    const std::vector<Case> cases = {
        {"down", {{Key::W, true, false}}, {.held = key_bit(Key::W), .pressed = key_bit(Key::W)}},
        {"down and up within the frame",
         {{Key::R, true, false}, {Key::R, false, false}},
         {.held = 0, .pressed = key_bit(Key::R)}},
        {"an auto-repeat", {{Key::Up, true, true}}, {.held = key_bit(Key::Up), .pressed = 0}},
        {"up of another key",
         {{Key::A, true, false}, {Key::D, false, false}},
         {.held = key_bit(Key::A), .pressed = key_bit(Key::A)}},
        {"two keys, one released",
         {{Key::S, true, false}, {Key::Left, true, false}, {Key::S, false, false}},
         {.held = key_bit(Key::Left), .pressed = static_cast<std::uint16_t>(key_bit(Key::S) | key_bit(Key::Left))}},
    };
    // Keys starts empty for each case, as the pressed bits would otherwise pile up from one case
    // to the next.
    for (const Case& c : cases) {
        Keys keys;
        for (const Event& e : c.events)
            if (e.down)
                key_down(keys, e.key, e.repeat);
            else
                key_up(keys, e.key);
        EXPECT_EQ(keys.held, c.expected.held) << c.what;
        EXPECT_EQ(keys.pressed, c.expected.pressed) << c.what;
    }
}

}  // namespace
}  // namespace vimbra
