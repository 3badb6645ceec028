// The score form PlayerScoreInput and the entry of a new game for a player.
// The add-player command drives the same form with its own procedure.
#pragma once

#include <memory>

#include <array>
#include <optional>
#include <string>

#include "courses/course_library.h"
#include "entry/score_entry.h"
#include "ui/app.h"
#include "ui/dialogs.h"

namespace Ui {
class PlayerScoreInput;
}  // namespace Ui

namespace scorvale::gui {

class TeeChoiceBox;
class HoleRow;

class PlayerScoreInputForm : public Form {
public:
    // Loads the form: the date list of today and the seven days before it,
    // lastGameDate set to today when still empty, and put in the date field.
    // "&Ok" (both) accept, "&Cancel" and Esc refuse.
    explicit PlayerScoreInputForm(App& app);

    // Empty score field; the league's default rating and slope as signed
    // number text, the default course chosen; lastGameDate in the date
    // field; the two buttons up and the result lines hidden.
    void resetFields(const LeagueData& league);
    // The tee chosen from the course library; nullptr for the default course
    // (or when the data directory has no library).
    const Tee* pickedTee() const;
    // The four fields as typed.
    ScoreFields fields() const;
    // The round typed hole by hole ("Hole by hole" ticked); nullopt when the
    // score was typed as a total.
    std::optional<HoleFields> holeFields() const;
    // Focus on a hole's box (from 1).
    void focusHole(int hole);
    // Whether "Hole by hole" is offered with a tee: only where the holes go
    // with the game (the new game of enterScore), not for a new player's
    // earlier games.
    void offerHoles(bool offer) { holesOffered_ = offer; }
    // Focus on the field a refused input points at (1 score .. 4 date).
    void focusField(int field);
    // Hides "&Ok"/"&Cancel", shows the four lines and the second "&Ok" as
    // the default button.
    void showResults(const std::array<std::string, 4>& lines);

    // The line above the fields ("Player: ...").
    void setHeading(const std::string& heading);

    ~PlayerScoreInputForm() override;

private:
    Ui::PlayerScoreInput& ui() const { return *ui_; }
    // "Hole by hole" offered while a tee of the library is picked; a new
    // tee opens its own row.
    void teePicked(bool picked);
    // Opens or closes the row; while open the score field shows its total.
    void useHoles(bool on, bool focus);
    std::unique_ptr<Ui::PlayerScoreInput> ui_;
    std::unique_ptr<TeeChoiceBox> tees_;
    std::unique_ptr<HoleRow> holes_;
    bool holesOffered_ = false;
    // What the default course puts back when picked again.
    std::string defaultRating_, defaultSlope_;
};

// The score form for app.league.currentPlayer: checks, stores the game and
// shows the results until acknowledged. False when cancelled (nothing stored).
bool enterScore(App& app);

}  // namespace scorvale::gui
