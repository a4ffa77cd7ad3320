// zarn-cli for a class: a folder of copies graded in one command, controls named by their labels,
// and grading that refuses what would mislead it.
#include <gtest/gtest.h>

#include <filesystem>

#include "cli_run.h"
#include "fixtures.h"

namespace zarn {
namespace {

namespace fs = std::filesystem;
using test::Cli;
using test::CliRun;

std::string Example(const char* name) {
    return (fs::path(ZARN_EXAMPLES_DIR) / name).string();
}

// `json` with `from` replaced by `to`, once.
std::string Replaced(std::string json, const std::string& from, const std::string& to) {
    const auto at = json.find(from);
    // A changed example stops the test here. Returning the text untouched would let a test go on
    // with a diagram that lacks the difference it is about.
    if (at == std::string::npos) throw std::runtime_error("exemple changé : " + from);
    return json.replace(at, from.size(), to);
}

// The sequencer example without the line from its start button to the sequencer: the cycle
// never starts.
std::string MissingWire(const std::string& sound) {
    // The match starts at the line break before the record, so `at` is the end of the previous
    // line, and the four blanks tie it to the start of a record's line.
    const std::string wire = "\n    {\"PointX\": [342, 342, 409.2]";
    const auto at = sound.find(wire);
    if (at == std::string::npos) throw std::runtime_error("exemple changé");
    // Cuts from that line break up to the next one, so one whole line goes, its trailing comma
    // included. The record must fill a single line and not be the last of its array, or the comma
    // before it would be left dangling and the copy would be unreadable instead of wrong.
    return sound.substr(0, at) + sound.substr(sound.find('\n', at + 1));
}

// A class's folder: sound copies (one as .zrw, one with a formula for a name and a label holding
// the separator), a missing wire, a damaged file, the wrong exercise, accented names with blanks,
// and what a folder holds besides (a note, a sub-folder).
struct ClassFolder {
    // Dir is built before this body runs although it is declared below it, so the files can be
    // written at once. Failures are thrown because GoogleTest's ASSERT macros return from the
    // function and cannot be used in a constructor.
    ClassFolder() {
        const std::string sound = test::ReadText(Example("sequenceur-deux-verins.json"));
        test::WriteText(Dir.File("Élise Martin.json"), sound);
        test::WriteText(Dir.File("adam.json"), sound);
        // The .zrw copy is made by the program's own convert command, so a fault there stops the
        // setup with its message instead of showing up as a wrong grade.
        const CliRun zrw =
            Cli({"convert", Example("sequenceur-deux-verins.json"), Dir.File("Éric.zrw")});
        if (zrw.Status != 0) throw std::runtime_error(zrw.Err);
        test::WriteText(Dir.File("zoé.json"), MissingWire(sound));
        // The text is 15 characters long and stops inside the array, hence the "ligne 1, colonne
        // 16" expected below: the place just after the end.
        test::WriteText(Dir.File("bruno abîmé.json"), "{\"cylinders\": [");
        // This diagram has no expected sequence written on it. Its device 4 is the AND cell that
        // the list test shows, so "device:4@2" still names something there and the copy is run.
        test::WriteText(Dir.File("chloé.json"), test::ReadText(Example("cycle-aller-retour.json")));
        // The quotes are part of the search, so a whole JSON string is replaced and not a word
        // inside a longer one.
        test::WriteText(Dir.File("=SOMME(1).json"), Replaced(sound, "\"Départ\"", "\"Dé;part\""));
        test::WriteText(Dir.File("notes.txt"), "pas un schéma\n");
        // A folder with a copy's extension: choosing by name alone would take it for an eighth
        // copy, where the summary counts 7.
        fs::create_directory(Dir.Path() / "brouillons.json");
    }
    test::TempDir Dir;
};

TEST(ZarnCliGrade, OneLineACopyASummaryAndATableASpreadsheetOpens) {
    ClassFolder c;
    const std::string csv = c.Dir.File("notes.csv");
    const CliRun r =
        Cli({"grade", c.Dir.Path().string(), "--act", "device:4@2", "--steps", "30", "--csv", csv});
    // Copies that differ or cannot be read are results of the grading, not failures of the
    // command, so the status stays 0 and standard error stays empty.
    EXPECT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(r.Err, "");
    // The output writes the return stroke with a true minus sign (−), while sequences given to
    // --expect are typed with a plain hyphen. No --expect is given here, so the expected sequence
    // is the one written on each diagram.
    const std::string sound = " : conforme — séquence obtenue : A+ B+ A− B−\n";
    const std::string none =
        " : Séquence différente au mouvement 1 : A+ attendu, aucun vérin n'atteint une fin de "
        "course. — séquence obtenue : aucune course complète\n";
    // In the order of a class list, accents and case aside.
    EXPECT_EQ(r.Out,
              "=SOMME(1).json" + sound + "adam.json" + sound +
                  "bruno abîmé.json : illisible : JSON illisible (ligne 1, colonne 16).\n" +
                  "chloé.json : sans séquence attendue : ni --expect ni séquence écrite "
                  "sur le schéma — séquence obtenue : aucune course complète\n" +
                  "Élise Martin.json" + sound + "Éric.zrw" + sound + "zoé.json" + none +
                  "7 copies : 4 conformes, 1 différente, 1 sans séquence attendue, 1 illisible.\n");
    const std::string table = test::ReadText(csv);
    // The byte order mark lets a spreadsheet read the accents as UTF-8. Its literal is closed
    // before "Fichier" because F is a hexadecimal digit and would be taken into the \xBF escape.
    // With rfind at position 0, the text must stand at the very start.
    EXPECT_EQ(table.rfind("\xEF\xBB\xBF"
                          "Fichier;Verdict;Séquence obtenue;Détail\r\n",
                          0),
              0u);
    // The line breaks on both sides make each row match as a whole line. The apostrophe before
    // =SOMME(1) makes a spreadsheet take the name as text and not as a formula; a conforming copy
    // has an empty last field, an unreadable one an empty sequence.
    for (const char* row : {
             "\r\n'=SOMME(1).json;conforme;A+ B+ A− B−;\r\n",
             "\r\nbruno abîmé.json;illisible;;JSON illisible (ligne 1, colonne 16).\r\n",
             "\r\nzoé.json;différente;aucune course complète;Séquence différente au mouvement 1 "
             ": A+ attendu, aucun vérin n'atteint une fin de course.\r\n",
         })
        EXPECT_NE(table.find(row), std::string::npos) << row << "\n" << table;
}

// The controls named by the labels beside them, in each copy.
TEST(ZarnCliGrade, ControlsNamedByTheirLabelsInEachCopy) {
    ClassFolder c;
    // Just one copy has this label. In the others the name finds nothing, which marks that copy
    // "non jouée" and leaves the status 0, where the run command refuses an unknown name with
    // status 2.
    const CliRun r = Cli({"grade", c.Dir.Path().string(), "--act", "Dé;part@2", "--steps", "30"});
    EXPECT_EQ(r.Status, 0) << r.Err;
    EXPECT_NE(r.Out.find("=SOMME(1).json : conforme"), std::string::npos) << r.Out;
    EXPECT_NE(r.Out.find("adam.json : non jouée : « Dé;part » ne nomme aucun distributeur, "
                         "capteur ni bouton du schéma ; ceux qui ont un nom : « a0 », « a1 », "
                         "« b1 » et « Départ »\n"),
              std::string::npos)
        << r.Out;
}

// What cannot be graded is refused before any copy, in one line, with nothing written.
TEST(ZarnCliGrade, RefusalsWriteNothing) {
    ClassFolder c;
    const std::string folder = c.Dir.Path().string();
    const std::string csv = c.Dir.File("notes.csv");
    // Message is all of standard error between "zarn-cli : " and the final line break, so a second
    // line would fail the test. Several cases pair a bad option with a valid --csv path, to show
    // that the table is not begun before the options are checked.
    const struct {
        std::vector<std::string> Args;
        std::string Message;
    } cases[] = {
        {{"grade", c.Dir.File("absent")}, c.Dir.File("absent") + " : Dossier introuvable"},
        {{"grade", c.Dir.File("adam.json")},
         c.Dir.File("adam.json") + " : Ce n'est pas un dossier"},
        {{"grade", folder, "--csv", c.Dir.File("notes.json")},
         "tableau « " + c.Dir.File("notes.json") + " » refusé : un nom en .csv est attendu"},
        {{"grade", folder, "--csv", c.Dir.File("absent/notes.csv")},
         c.Dir.File("absent/notes.csv") + " : Fichier introuvable"},
        {{"grade", folder, "--expect", "", "--csv", csv},
         "séquence attendue vide : au moins un mouvement est attendu (\"A+ B+ A- B-\")"},
        {{"grade", folder, "--steps", "0", "--csv", csv},
         "nombre de pas « 0 » invalide : un entier de 1 à 1000000 est attendu"},
        {{"grade", folder, "--csv", csv, "--csv", csv}, "option donnée deux fois : --csv"},
        {{"grade", folder, "--out", csv}, "option inconnue ou incomplète : --out"},
        {{"grade"}, "grade DOSSIER attendu (zarn-cli --help pour l'utilisation)"},
    };
    // One copy stands for the class: it is read before the refusals and compared after the last of
    // them.
    const auto before = test::ReadText(c.Dir.File("adam.json"));
    for (const auto& k : cases) {
        SCOPED_TRACE(k.Message);
        const CliRun r = Cli(k.Args);
        EXPECT_EQ(r.Status, 2);
        EXPECT_EQ(r.Out, "");
        EXPECT_EQ(r.Err, "zarn-cli : " + k.Message + "\n");
        EXPECT_FALSE(fs::exists(csv));
    }
    EXPECT_EQ(test::ReadText(c.Dir.File("adam.json")), before);
}

TEST(ZarnCliList, EachElementWithItsTableNumberAndName) {
    const CliRun r = Cli({"list", Example("cycle-aller-retour.json")});
    EXPECT_EQ(r.Status, 0);
    // The words in brackets are what --act and --hold accept. The cylinder and the memory have
    // none, as they cannot be operated, and the valve has no name because no label names it.
    EXPECT_EQ(r.Out,
              "vérin 1 : A\n"
              "distributeur 1 (valve:1)\n"
              "capteur ou bouton 1 (device:1) : bouton « Départ cycle »\n"
              "capteur ou bouton 2 (device:2) : capteur à galet « a0 »\n"
              "capteur ou bouton 3 (device:3) : capteur à galet « a1 »\n"
              "capteur ou bouton 4 (device:4) : cellule ET\n"
              "mémoire 1 : « Mémoire »\n");
}

// A label's text wherever a number goes: the same run as by number.
TEST(ZarnCliRun, ControlsNamedByTheirLabels) {
    const std::string cycle = Example("cycle-aller-retour.json");
    // The reference run, by table number; the label forms below must print the same steps.
    const CliRun byNumber = Cli({"run", cycle, "--act", "device:1@2", "--steps", "20"});
    EXPECT_EQ(Cli({"run", cycle, "--act", "Départ cycle@2", "--steps", "20"}).Out, byNumber.Out);
    // In another case of letters, when that names one control only.
    EXPECT_EQ(Cli({"run", cycle, "--act", "départ CYCLE@2", "--steps", "20"}).Out, byNumber.Out);
    const std::string hands = Example("commande-bimanuelle.json");
    // Both holds end at step 9 and the run goes on to step 11, so the release is compared too.
    const CliRun held =
        Cli({"run", hands, "--hold", "device:1@1-9", "--hold", "device:2@2-9", "--steps", "11"});
    EXPECT_EQ(Cli({"run", hands, "--hold", "Main gauche@1-9", "--hold", "Main droite@2-9",
                   "--steps", "11"})
                  .Out,
              held.Out);
    // Two empty outputs would be equal as well, so this makes sure that the cylinder really moved.
    EXPECT_NE(held.Out.find("vérin A sort"), std::string::npos) << held.Out;
}

// Whatever would grade a class wrongly is exit status 2, one line naming what the diagram has.
TEST(ZarnCliRun, NamesAndSequencesThatWouldMisleadAreRefused) {
    test::TempDir dir;
    // Two sensors under one name.
    const std::string twins = dir.File("jumeaux.json");
    // Renaming a1 to a0 gives devices 2 and 3 the same label, the clash that the "jumeaux" case
    // needs.
    test::WriteText(twins, Replaced(test::ReadText(Example("cycle-aller-retour.json")),
                                    "\"Text\": \"a1\"", "\"Text\": \"a0\""));
    const std::string cycle = Example("cycle-aller-retour.json");
    const struct {
        std::string File;
        std::vector<std::string> Options;
        std::string Message;
    } cases[] = {
        {cycle,
         {"--act", "xyz@2"},
         "« xyz » ne nomme aucun distributeur, capteur ni bouton du schéma ; ceux qui ont un "
         "nom : « Départ cycle », « a0 » et « a1 »"},
        {cycle, {"--act", "A@2"}, "« A » nomme le vérin 1, qui ne se manœuvre pas"},
        {cycle, {"--act", "Mémoire@2"}, "« Mémoire » nomme la mémoire 1, qui ne se manœuvre pas"},
        {twins,
         {"--act", "a0@2"},
         "« a0 » nomme plusieurs éléments : capteur ou bouton 2, capteur ou bouton 3 ; donnez "
         "son numéro (valve:N@…, device:N@…)"},
        {cycle,
         {"--hold", "a0@1-3"},
         "capteur ou bouton 2 ne se maintient pas : seuls un bouton poussoir à ressort et un "
         "distributeur à bouton poussoir et ressort se maintiennent"},
        {cycle, {"--act", "@2"}, "action « @2 » invalide : valve:N@P, device:N@P ou NOM@P attendu"},
        {cycle,
         {"--expect", ""},
         "séquence attendue vide : au moins un mouvement est attendu (\"A+ B+ A- B-\")"},
        {cycle,
         {"--expect", "A+ X+"},
         "séquence attendue : « X+ » ne nomme aucun vérin du schéma, qui a le vérin A"},
        {Example("sequenceur-deux-verins.json"),
         {"--expect", "a+ c+"},
         "séquence attendue : « c+ » ne nomme aucun vérin du schéma, qui a les vérins A et B"},
        {cycle, {"--bogus", "3"}, "option inconnue ou incomplète : --bogus"},
        {cycle, {"--steps"}, "option inconnue ou incomplète : --steps"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.Message);
        std::vector<std::string> args = {"run", k.File};
        // The options follow the command and the file, as on a real command line. An empty
        // standard output then shows that the refusal came before the first step was printed.
        args.insert(args.end(), k.Options.begin(), k.Options.end());
        const CliRun r = Cli(args);
        EXPECT_EQ(r.Status, 2);
        EXPECT_EQ(r.Out, "");
        EXPECT_EQ(r.Err, "zarn-cli : " + k.Message + "\n");
    }
    // Lower case where it names one cylinder only.
    const CliRun lower =
        Cli({"run", cycle, "--act", "device:1@2", "--steps", "20", "--expect", "a+ a-"});
    // Status 0 needs the whole sequence: started at step 2, the cylinder must finish going out and
    // coming back within the 20 steps.
    EXPECT_EQ(lower.Status, 0) << lower.Out << lower.Err;
    EXPECT_NE(lower.Out.find("Séquence conforme."), std::string::npos);
}

}  // namespace
}  // namespace zarn
