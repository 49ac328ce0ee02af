/*
 * Drives run_frame with hand-made input and checks both the game state and the draw list it leaves
 * behind. The expectations fix the order inside a frame: movement, eating and capture come first,
 * then drawing, and last a restart if R was newly pressed after the game ended. That is why a
 * restart frame holds a fresh state but a list that still shows the old screen. While an end flag
 * is set, time and direction keys have no effect. The helpers build key states and read texts back
 * out of the list.
 */
#include "game/frame.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <variant>

#include "draw/actors.hpp"
#include "draw/end_screens.hpp"
#include "draw/text.hpp"
#include "rules/ending.hpp"
#include "rules/movement.hpp"

namespace vimbra {
namespace {

constexpr float FRAME = 1.0f / 60.0f;

// Leaves the surface at its default, whose half width is the 304 that the centring tests expect.
FrameInput input(float dt = FRAME, Keys keys = {}) { return {.dt = dt, .keys = keys}; }

// A new press sets R in both masks, while a key kept down is in held alone; only the first may
// restart a game.
Keys pressed_r() { return {.held = key_bit(Key::R), .pressed = key_bit(Key::R)}; }
Keys held_r() { return {.held = key_bit(Key::R), .pressed = 0}; }

// Puts one pellet back at row 1, column 1, the tile the player starts on, so the very next update
// eats the last pellet and wins.
void clear_all_pellets_but_start(GameState& s) {
    for (auto& row : s.grid.rows)
        for (char32_t& tile : row)
            if (tile == PELLET) tile = EMPTY;
    s.grid.rows[1][1] = PELLET;
}

// The text a command draws; empty for other kinds.
std::string_view text_in(const DrawList& list, const DrawCmd& cmd) {
    // get_if yields null when the shape holds another alternative, so callers may pass a command
    // of any kind.
    const Text* text = std::get_if<Text>(&cmd.shape);
    return text != nullptr ? text_of(list, *text) : std::string_view{};
}

// Searches from the end because later commands paint over earlier ones: during play this finds the
// score, on an end screen the prompt. A list without text gives an empty view.
std::string_view last_text(const DrawList& list) {
    for (auto it = list.cmds.rbegin(); it != list.cmds.rend(); ++it)
        if (std::holds_alternative<Text>(it->shape)) return text_in(list, *it);
    return {};
}

// The kind of command, by its place in Shape.
template <typename Kind>
constexpr std::size_t KIND = Shape(std::in_place_type<Kind>).index();

TEST(Frame, FirstFrameUpdatesBeforeItDraws) {
    GameState s;
    DrawList list;
    run_frame(s, input(), list);
    // With no key the player sets off to the right, 140 / 60 or about 2.33 pixels in one frame, so
    // x becomes about 50.33.
    EXPECT_FLOAT_EQ(s.player_pos.x, 48 + 140.0f / 60.0f);
    EXPECT_EQ(s.player_pos.y, 48);
    EXPECT_EQ(s.score, 10);
    // A new grid has 118 pellets; the one under the start is eaten in the first update and scores
    // 10.
    EXPECT_EQ(count_pellets(s.grid), 117u);
    EXPECT_LT(s.chaser_pos.x, 560);
    EXPECT_EQ(s.chaser_pos.y, 368);
    EXPECT_EQ(last_text(list), "Poäng: 10");
}

TEST(Frame, DrawsInPhaseOrder) {
    GameState s;
    DrawList list;
    run_frame(s, input(), list);
    // Must stop the test on a mismatch, since the actors are read by fixed position: 385 commands
    // in all, with the nine checked below at indices 376 to 384.
    ASSERT_EQ(list.cmds.size(), 1 + 129 * 2 + 117 + 8 + 1u);
    EXPECT_TRUE(std::holds_alternative<Clear>(list.cmds.front().shape));
    EXPECT_EQ(list.cmds.front().color, BLACK);
    const DrawCmd* actors = &list.cmds[1 + 129 * 2 + 117];
    const struct {
        std::size_t kind;
        Rgba color;
    } expected[] = {
        {KIND<FillCircle>, YELLOW}, {KIND<FillTriangle>, BLACK}, {KIND<FillCircle>, RED},
        {KIND<FillRect>, RED},      {KIND<FillCircle>, WHITE},   {KIND<FillCircle>, WHITE},
        {KIND<FillCircle>, BLUE},   {KIND<FillCircle>, BLUE},    {KIND<Text>, WHITE},
    };
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(actors[i].shape.index(), expected[i].kind) << i;
        EXPECT_EQ(actors[i].color, expected[i].color) << i;
    }
    const Text& score = std::get<Text>(actors[8].shape);
    EXPECT_EQ(score.pen, (Vector2{10, 24}));
    EXPECT_EQ(score.size, 24);
}

// The mouth is a triangle with its tip at the centre and two corners at MOUTH_LENGTH, half the
// opening angle to either side. The midpoint of those corners therefore lies length * cos(angle)
// along the travel direction, and they are 2 * length * sin(angle) apart. Which corner is b and
// which is c is left open.
TEST(Frame, TheMouthFacesTravel) {
    struct Case {
        Vector2 dir;
        Vector2 mouth;  // direction from the centre to the middle of the mouth's outer edge
    } const cases[] = {{{1, 0}, {1, 0}}, {{-1, 0}, {-1, 0}}, {{0, 1}, {0, 1}}, {{0, -1}, {0, -1}}};
    for (const Case& c : cases) {
        DrawList list;
        const Vector2 p{100, 48};
        draw_player(list, p, c.dir);
        ASSERT_EQ(list.cmds.size(), 2u);
        EXPECT_EQ(list.cmds[0].shape, Shape(FillCircle{p, PLAYER_RADIUS}));
        const FillTriangle& mouth = std::get<FillTriangle>(list.cmds[1].shape);
        EXPECT_EQ(mouth.a, p);
        const Vector2 mid = (mouth.b + mouth.c) * 0.5f - p;
        const float reach = MOUTH_LENGTH * std::cos(MOUTH_HALF_ANGLE);
        EXPECT_NEAR(mid.x, c.mouth.x * reach, 1e-4f);
        EXPECT_NEAR(mid.y, c.mouth.y * reach, 1e-4f);
        EXPECT_NEAR(distance(mouth.b, mouth.c), 2 * MOUTH_LENGTH * std::sin(MOUTH_HALF_ANGLE), 1e-4f);
    }
}

TEST(Frame, EndScreensCentreTheirTextsFromMeasuredWidths) {
    struct Case {
        bool game_over, won;
        std::string_view title, prompt;
        Rgba title_color;
    } const cases[] = {
        {true, false, "SPELET ÄR SLUT", "Tryck R för att starta om", RED},
        {false, true, "DU VANN!", "Tryck R för att spela igen", GREEN},
    };
    for (const Case& c : cases) {
        GameState s;
        s.game_over = c.game_over;
        s.won = c.won;
        DrawList list;
        run_frame(s, input(), list);
        // Without three commands the unsigned subtraction below would wrap and index far outside
        // the list.
        ASSERT_GE(list.cmds.size(), 3u);
        const DrawCmd& band = list.cmds[list.cmds.size() - 3];
        const DrawCmd& title = list.cmds[list.cmds.size() - 2];
        const DrawCmd& prompt = list.cmds[list.cmds.size() - 1];
        EXPECT_EQ(band, (DrawCmd{TRANSLUCENT_BLACK, FillRect{{0, 153}, {input().surface.x, 110}}}));
        EXPECT_EQ(text_in(list, title), c.title);
        EXPECT_EQ(title.color, c.title_color);
        EXPECT_EQ(std::get<Text>(title.shape).size, 34);
        // The defeat title is 280 wide, so its pen starts at 304 - 140 = 164.
        EXPECT_EQ(std::get<Text>(title.shape).pen, (Vector2{304 - text_advance(c.title, 34) / 2, 203}));
        EXPECT_EQ(text_in(list, prompt), c.prompt);
        EXPECT_EQ(prompt.color, WHITE);
        EXPECT_EQ(std::get<Text>(prompt.shape).size, 20);
        EXPECT_EQ(std::get<Text>(prompt.shape).pen, (Vector2{304 - text_advance(c.prompt, 20) / 2, 240}));
    }
    // With this font: 14 glyphs of 20 pixels, 25 of 12.
    EXPECT_EQ(text_advance(DEFEAT_TITLE, 34), 280);
    EXPECT_EQ(text_advance(DEFEAT_PROMPT, 20), 300);
}

// The band is 110 high and vertically centred, so a height of 600 puts its top at (600 - 110) / 2
// = 245. The prompt's pen is 32 below the middle, at 332.
TEST(Frame, CentringFollowsTheSurfaceSize) {
    GameState s;
    s.won = true;
    DrawList list;
    FrameInput in = input();
    in.surface = {800, 600};
    run_frame(s, in, list);
    EXPECT_EQ(list.cmds[list.cmds.size() - 3].shape, Shape(FillRect{{0, 245}, {800, 110}}));
    EXPECT_EQ(std::get<Text>(list.cmds.back().shape).pen, (Vector2{400 - text_advance(VICTORY_PROMPT, 20) / 2, 332}));
}

// Different keys and a long half second in each frame would show up as movement or turning if a
// finished game still updated.
TEST(Frame, FrozenFrameChangesNothingAndDrawsTheSame) {
    GameState s;
    s.game_over = true;
    s.player_pos = {100, 48};
    DrawList first, second;
    run_frame(s, input(0.5f, {.held = key_bit(Key::Down), .pressed = key_bit(Key::Down)}), first);
    const GameState before = s;
    run_frame(s, input(0.5f, {.held = key_bit(Key::Left)}), second);
    EXPECT_TRUE(s == before);
    EXPECT_TRUE(first == second);
}

TEST(Frame, CaptureAndLastPelletInOneFrameSetBothFlagsAndOnePressRestartsBoth) {
    GameState s;
    clear_all_pellets_but_start(s);
    s.chaser_pos = {60, 48};
    DrawList list;
    // A zero duration keeps everyone in place, yet eating and capture are still checked: the
    // chaser is 12 pixels away and the last pellet lies under the player.
    run_frame(s, input(0.0f), list);
    EXPECT_TRUE(s.game_over);
    EXPECT_TRUE(s.won);
    EXPECT_EQ(text_in(list, list.cmds[list.cmds.size() - 2]), VICTORY_TITLE) << "Victory lies over Defeat";
    // Each end screen adds three commands, band, title and prompt, so the lower screen's title is
    // three places before the upper one's.
    EXPECT_EQ(text_in(list, list.cmds[list.cmds.size() - 5]), DEFEAT_TITLE);

    run_frame(s, input(FRAME, pressed_r()), list);
    EXPECT_FALSE(s.game_over);
    EXPECT_FALSE(s.won);
    EXPECT_EQ(count_pellets(s.grid), 118u);
    EXPECT_EQ(s.score, 0);
}

TEST(Frame, RestartNeedsANewPressOfR) {
    struct Step {
        Keys keys;
        bool still_over;
    } const script[] = {
        {held_r(), true},      // R held since before the capture
        {{}, true},            // released
        {pressed_r(), false},  // a new press restarts
    };
    GameState s;
    s.game_over = true;
    // The score and the missing pellet differ from a new game, so the checks after the loop can
    // tell a full reset from a mere cleared flag.
    s.score = 370;
    s.grid.rows[1][2] = EMPTY;
    DrawList list;
    for (const Step& step : script) {
        run_frame(s, input(FRAME, step.keys), list);
        EXPECT_EQ(s.game_over, step.still_over);
    }
    EXPECT_EQ(s.score, 0);
    EXPECT_EQ(s.player_pos, PLAYER_START);
    EXPECT_EQ(s.chaser_pos, CHASER_START);
    EXPECT_EQ(count_pellets(s.grid), 118u);
    EXPECT_EQ(last_text(list), "Tryck R för att starta om") << "the restart frame still shows the old screen";

    // The frame after the restart plays like a first frame and eats the pellet under the start.
    run_frame(s, input(), list);
    EXPECT_EQ(s.score, 10);
    EXPECT_EQ(count_pellets(s.grid), 117u);
    EXPECT_EQ(last_text(list), "Poäng: 10");
}

TEST(Frame, RWhilePlayingDoesNothing) {
    GameState s;
    DrawList list;
    run_frame(s, input(FRAME, pressed_r()), list);
    run_frame(s, input(FRAME, pressed_r()), list);
    // A restart in either frame would show: one in the second would leave score 0 and the player
    // back at x 48.
    EXPECT_EQ(s.score, 10);
    EXPECT_GT(s.player_pos.x, 50);
}

TEST(Frame, PressInTheLosingFrameRestartsAtOnce) {
    GameState s;
    s.player_pos = {100, 48};
    s.chaser_pos = {110, 48};
    DrawList list;
    run_frame(s, input(FRAME, pressed_r()), list);
    EXPECT_FALSE(s.game_over);
    // The position proves that capture and restart both happened; without a capture the flag would
    // also be false, but the player would be near x 100.
    EXPECT_EQ(s.player_pos, PLAYER_START);
}

TEST(Frame, WithNoKeyThePlayerHaltsBeforeTheColumn9Wall) {
    GameState s;
    DrawList list;
    // 300 frames would cover 700 pixels, far more than the 231 to the wall limit, so the player
    // has long been at rest.
    for (int i = 0; i < 300; ++i) run_frame(s, input(), list);
    const float step = PLAYER_SPEED * FRAME;
    EXPECT_EQ(s.player_pos.y, 48);
    // The player rests less than one step short of the limit, between about 276.71 and 279.04; the
    // exact place depends on the frame length.
    EXPECT_GE(s.player_pos.x, 279.04f - step);
    EXPECT_LT(s.player_pos.x, 279.04f);
    // Columns 1 to 8 give eight pellets of 10 points, leaving 118 - 8 = 110.
    EXPECT_EQ(s.score, 80);
    EXPECT_FALSE(s.game_over);
    // Only row 1 left of the wall is eaten.
    for (std::size_t c = 1; c < 9; ++c) EXPECT_EQ(s.grid.rows[1][c], EMPTY) << c;
    EXPECT_EQ(count_pellets(s.grid), 110u);
}

}  // namespace
}  // namespace vimbra
