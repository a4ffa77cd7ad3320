#include "cli/cli.h"

#include <cstdint>
#include <functional>
#include <iostream>
#include <new>
#include <string_view>

#include "cli/command_line.h"
#include "document/file_io.h"
#include "export/output_formats.h"

namespace zarn {

namespace {

// ".png, .jpg, .bmp et .emf (toujours en noir et blanc)": the rows of `use`, each with its note.
std::string RowsText(FormatUse use, std::string_view last) {
    std::vector<std::string> rows;
    for (const OutputFormat& f : OutputFormats()) {
        if ((f.Uses & use) == 0) continue;
        rows.emplace_back(f.Extension);
        if (!f.Note.empty()) rows.back() += " (" + std::string(f.Note) + ")";
    }
    std::string text;
    for (std::size_t i = 0; i < rows.size(); ++i)
        text += (i == 0 ? "" : i + 1 == rows.size() ? std::string(last) : ", ") + rows[i];
    return text;
}

// One option of `run`, its text in a column.
std::string RunOptionLine(const std::string& option, const std::string& text) {
    constexpr std::size_t kColumn = 21;
    const std::size_t pad = option.size() < kColumn ? kColumn - option.size() : 2;
    return "        " + option + std::string(pad, ' ') + text + "\n";
}

// The usage, the formats each command takes read from the table of formats.
std::string Usage() {
    std::string text =
        "Utilisation :\n"
        "  zarn-cli convert ENTRÉE SORTIE [options]\n"
        "      convertit un schéma (" +
        ExtensionsText(kReadable, ", ") + ") en " + ExtensionsText(kConvertOutput) +
        "\n"
        "      options des images " +
        RowsText(kPictureOptions, " et ") +
        " :\n"
        "        --zoom Z       facteur de zoom (1.0 par défaut)\n"
        "        --mono         noir et blanc\n"
        "        --size LxH     taille en pixels (800x600 par défaut, agrandie si le schéma "
        "déborde)\n";
    for (const OutputFormat& f : OutputFormats())
        if ((f.Uses & kConvertOutput) != 0 && (f.Uses & kPictureOptions) == 0 && !f.Note.empty())
            text += "      " + std::string(f.Extension) + " : " + std::string(f.Note) + "\n";
    std::string phases;
    for (const OutputFormat& f : OutputFormats())
        if ((f.Uses & kPhaseDiagram) != 0)
            phases += (phases.empty() ? "DIAG" : "|DIAG") + std::string(f.Extension);
    text +=
        "  zarn-cli check FICHIER\n"
        "      signale ce qui cloche dans un schéma\n"
        "  zarn-cli list FICHIER\n"
        "      chaque élément du schéma, son numéro et le nom que lui donne son étiquette\n"
        "  zarn-cli run FICHIER [options]\n"
        "      fait fonctionner le circuit pas à pas, sans écran ; une ligne par pas\n" +
        RunOptionLine("--steps N", "nombre de pas (par défaut le dernier pas d'une action, ou 1)") +
        RunOptionLine("--act valve:N@P",
                      "clic sur le distributeur N pendant le pas P (à partir de 1)") +
        RunOptionLine("--act device:N@P", "clic sur le capteur ou bouton N pendant le pas P") +
        RunOptionLine("--act \"NOM\"@P", "clic sur le distributeur, capteur ou bouton que") +
        RunOptionLine("", "l'étiquette NOM désigne (voir zarn-cli list)") +
        RunOptionLine("--hold device:N@S-T", "bouton N maintenu appuyé du pas S au pas T") +
        RunOptionLine("--hold valve:N@S-T",
                      "distributeur N à bouton poussoir maintenu du pas S au pas T") +
        RunOptionLine("--hold \"NOM\"@S-T", "le bouton ou distributeur NOM, de même") +
        RunOptionLine("--from-rest", "remise à zéro du circuit avant le premier pas") +
        RunOptionLine("--out SORTIE",
                      "le schéma après le dernier pas (" + ExtensionsText(kRunOutput) + ")") +
        RunOptionLine("--trace TRACE.jsonl", "une ligne JSON par pas : avertissements et schéma") +
        RunOptionLine("--phases " + phases, "le diagramme des phases de la course") +
        RunOptionLine("--expect \"A+ B+ A- B-\"",
                      "compare la séquence des vérins à celle attendue :") +
        RunOptionLine("", "code 0 si elles concordent, 1 sinon") +
        RunOptionLine("", "sans --expect, la séquence écrite sur le schéma, s'il y en a une") +
        "  zarn-cli grade DOSSIER [--expect SÉQUENCE] [--act …] [--hold …] [--steps N]\n"
        "                 [--from-rest] [--csv NOTES.csv]\n"
        "      fait fonctionner et note chaque schéma (.zrw, .json) du dossier, par ordre de nom "
        ":\n"
        "      une ligne par copie, un bilan, et le tableau NOTES.csv (UTF-8, « ; »)\n" +
        "  code de retour de chaque commande : 0 fait ; 1 propriété vérifiée non tenue (problème\n"
        "  trouvé par check, séquence différente de celle attendue) ; 2 fichier, option ou sortie\n"
        "  impossible à lire ou à écrire\n";
    return text;
}

// Each subcommand and the file or folder it takes first.
struct Subcommand {
    const char* Name;
    std::size_t Least, Most;  // words of the command line, its name included
    const char* Wanted;       // what a missing or extra word is said to be
    int (*Call)(const std::vector<std::string>&, const cli::Streams&);
};
constexpr Subcommand kSubcommands[] = {
    {"convert", 3, SIZE_MAX, "ENTRÉE SORTIE", cli::Convert},
    {"check", 2, 2, "FICHIER", cli::Check},
    {"list", 2, 2, "FICHIER", cli::List},
    {"run", 2, SIZE_MAX, "FICHIER", cli::Run},
    {"grade", 2, SIZE_MAX, "DOSSIER", cli::Grade},
};

int Dispatch(const std::vector<std::string>& args, const cli::Streams& io) {
    if (args.empty()) {
        io.Err << Usage();
        return cli::kNotReadOrWritten;
    }
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h" || args[0] == "aide")) {
        io.Out << Usage();
        return cli::kDone;
    }
    // A refusal is one line, the reason, so that the last line of a class's log says it.
    for (const Subcommand& c : kSubcommands) {
        if (args[0] != c.Name) continue;
        if (args.size() < c.Least || args.size() > c.Most) {
            cli::Complain(io.Err, std::string(c.Name) + " " + c.Wanted +
                                      " attendu (zarn-cli --help pour l'utilisation)");
            return cli::kNotReadOrWritten;
        }
        return c.Call(args, io);
    }
    cli::Complain(io.Err, "commande inconnue : " + args[0] +
                              " (convert, check, list, run ou grade ; zarn-cli --help pour "
                              "l'utilisation)");
    return cli::kNotReadOrWritten;
}

}  // namespace

int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           const std::function<void()>& beforeDrawing) {
    int status = cli::kNotReadOrWritten;
    try {
        status = Dispatch(args, cli::Streams{out, err, beforeDrawing});
    } catch (const std::bad_alloc&) {
        // Every file begun was removed on the way out.
        // Written as it stands: nothing more is asked of the memory that ran out.
        err << "zarn-cli : mémoire insuffisante pour terminer ; aucun fichier n'a été écrit\n";
        return cli::kNotReadOrWritten;
    }
    // Exit status 0 or 1 stands for what was printed: it must have been written. A command that
    // failed has said why already, standard output's failure included.
    if (status != cli::kNotReadOrWritten && !cli::StreamWritten(out, err))
        return cli::kNotReadOrWritten;
    return status;
}

int RunCliProgram(const std::vector<std::string>& args,
                  const std::function<void()>& beforeDrawing) {
    // Before any file is opened: a closed standard output must not become the first file opened.
    KeepStandardStreamsOpen();
    return RunCli(args, std::cout, std::cerr, beforeDrawing);
}

}  // namespace zarn
