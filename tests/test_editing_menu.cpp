// "Effacer" and "Déplacer" chosen in the real window's menu, played with mouse events on the
// drawing surface while the command waits in the event queue.
#include <QTimer>
#include <functional>
#include <utility>
#include <vector>

#include "document/constructors.h"
#include "fixtures.h"
#include "test_main_window_helpers.h"

namespace zarn::test {
namespace {

// Plays one action each time the command waits with the given prompt shown, once the queue has
// run a few times in that wait: the move event that the platform sends for a pointer set by the
// command must not land after the action. A step that does not come within a few seconds gives
// up with "Retour", so that the test fails instead of hanging.
class PromptDriver {
  public:
    using Step = std::pair<QString, std::function<void()>>;

    PromptDriver(MainWindow& window, std::vector<Step> steps)
        : window_(window), steps_(std::move(steps)) {
        timer_.setInterval(1);
        timer_.callOnTimeout([this] { Tick(); });
        timer_.start();
    }
    bool Finished() const { return next_ == steps_.size(); }

  private:
    void Tick() {
        if (Finished()) return;
        const bool shown = window_.Prompt().text() == steps_[next_].first;
        settled_ = shown ? settled_ + 1 : 0;
        if (settled_ >= 3) {
            steps_[next_++].second();
            settled_ = 0;
            idleTicks_ = 0;
        } else if (++idleTicks_ > 3000) {
            window_.Menu().sortir1->trigger();
        }
    }

    MainWindow& window_;
    std::vector<Step> steps_;
    std::size_t next_ = 0;
    int settled_ = 0;
    int idleTicks_ = 0;
    QTimer timer_;
};

using EditingFromTheMenu = MainWindowTest;

TEST_F(EditingFromTheMenu, EffacerErasesThePointedElementUntilRetour) {
    StartWindow();
    auto doc = EmptyDocument();
    AddPowerSupply(*doc, 100, 100);
    AddPowerJunction(*doc, 300, 100);
    test::AddLine(*doc, true, {{100, 100}, {100, 150}, {300, 150}, {300, 100}},
                  AttachedTo(ElementKind::PowerSupply, 1, 0),
                  AttachedTo(ElementKind::PowerJunction, 1, 0));
    window->State().Draw.ZoomFactor = 1;
    ShowDocument(*doc);
    window->State().Modified = false;

    const QString prompt = QStringLiteral("<Effacer>   Bouton droit = Retour");
    bool locked = false;
    PromptDriver driver(*window, {{prompt,
                                   [&] {
                                       locked = !window->Menu().Efface1->isEnabled() &&
                                                window->Menu().sortir1->isEnabled();
                                       SendMouse(QEvent::MouseButtonPress, Qt::LeftButton, 300,
                                                 100);
                                   }},
                                  {prompt, [&] { window->Menu().sortir1->trigger(); }}});
    window->Menu().Efface1->trigger();

    EXPECT_TRUE(driver.Finished());
    EXPECT_TRUE(locked);
    const Document& d = window->State().Doc;
    EXPECT_EQ(d.PowerJunctions.Count, 0);
    EXPECT_EQ(d.PowerLines.Count, 0);
    EXPECT_EQ(d.PowerSupplies.Count, 1);
    EXPECT_TRUE(window->State().Modified);
    EXPECT_TRUE(window->Menu().Efface1->isEnabled());
    EXPECT_EQ(window->Prompt().text(), QStringLiteral("Zarn"));
}

TEST_F(EditingFromTheMenu, DeplacerMovesOneElementAfterAnotherUntilRetour) {
    StartWindow();
    auto doc = EmptyDocument();
    AddPowerSupply(*doc, 100, 100);
    AddCylinder(*doc, CylinderKind::DoubleActing, 300, 200);
    window->State().Draw.ZoomFactor = 1;
    ShowDocument(*doc);
    window->State().Modified = false;

    const QString choose = QStringLiteral("<Déplacer>  Choix du composant ?");
    const QString place = QStringLiteral("<Déplacer>  Pointer la nouvelle position ?");
    auto press = [this](int x, int y) {
        return [this, x, y] { SendMouse(QEvent::MouseButtonPress, Qt::LeftButton, x, y); };
    };
    PromptDriver driver(*window, {{choose, press(100, 100)},
                                  {place, press(140, 120)},
                                  {choose, press(300, 200)},
                                  {place, press(320, 260)},
                                  {choose, [&] { window->Menu().sortir1->trigger(); }}});
    window->Menu().Dplacer1->trigger();

    EXPECT_TRUE(driver.Finished());
    const Document& d = window->State().Doc;
    EXPECT_EQ(d.PowerSupplies[1].X, 140);
    EXPECT_EQ(d.PowerSupplies[1].Y, 120);
    EXPECT_EQ(d.Cylinders[1].X, 320);
    EXPECT_EQ(d.Cylinders[1].Y, 260);
    EXPECT_TRUE(window->State().Modified);
    EXPECT_TRUE(window->Menu().Dplacer1->isEnabled());
    EXPECT_EQ(window->Prompt().text(), QStringLiteral("Zarn"));
}

}  // namespace
}  // namespace zarn::test
