// The balance report: how a player with a person's limits (LjudskiIgrac) fares in each world.
// Every world is played many times headless, each attempt from a fresh data folder (holding only
// the mark that the world's tutorial card was seen: a returning player's attempt) with its own
// seed for the game and for the player; the pass rate (with a Wilson 95 % interval) and the game
// time a passed attempt took (its mean, with a percentile-bootstrap 95 % interval) are printed as
// a Markdown table and drawn as an SVG picture.
//
//   balance [--attempts N] [--first W] [--last W] [--jobs J] [--svg FILE] [--markdown FILE]
//           [--tsv FILE] [--before FILE.tsv] [--label TEXT] [--assets DIR] [--from FILE.tsv]
//           [--trace PREFIX]
//
// --tsv writes the figures as tab-separated lines; --before reads such a file (an earlier run,
// say with the levels before a change) and draws it beside this run, and puts it in the table.
// --from draws and tabulates the figures of an earlier run instead of playing. --assets plays another assets
// folder (a copy with changed levels.json, say) instead of the game's own. --jobs plays that many worlds at
// once, each in a process of its own (the game's state is process-wide). --trace writes every shot the
// player took, one line each, to PREFIX-W.tsv for world W: where its time went and how far it missed.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "JedanPokusaj.hpp"
#include "app/Paths.hpp"
#include "kljucevi/Kljucevi.hpp"
#include "platform/core/Time.hpp"
#include "platform/log/Log.hpp"
#include "platform/store/Store.hpp"
#include "play/LjudskiIgrac.hpp"
#include "play/kontrola.hpp"

namespace {

enum class Kraj { Prosao, Promasaj, Bomba, IstiMajmun, Vreme, Nedovrseno };
constexpr std::array<const char*, 6> kImenaKraja = {"passed",      "miss", "bomb",
                                                    "same monkey", "time", "unfinished"};

struct Pokusaj {
  Kraj kraj = Kraj::Nedovrseno;
  double vreme = 0;  // game seconds from the first moment of play to the end
  int hitaca = 0;
  std::vector<LjudskiIgrac::Hitac> hici;
};

Pokusaj JedanPokusaj(const std::filesystem::path& assets, int svet, std::uint64_t seme) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("bananorbit-balance-" + std::to_string(::getpid()) + "-" +
                                                std::to_string(svet) + "-" + std::to_string(seme));
  Pokusaj p;
  // A player who has played the world before: its tutorial card was shown on the first attempt
  // and is not shown again (the card also holds world 8's countdown back).
  auto Pripremi = [svet](const std::filesystem::path& folder) {
    auto store = platform::Store::Open(folder);
    const kljucevi::Marker tut = kljucevi::tutSvet(svet);
    store->SetString(tut.ime, tut.punilac);
    store->Save();
  };
  struct Oceni {
    std::uint64_t seme;
    Pokusaj& p;
    // A player seed apart from the game's, so that the two sequences do not move together.
    void pre(LjudskiIgrac& igrac) const { igrac.Seme(seme * 0x9E3779B97F4A7C15ull + 17); }
    void posle(const LjudskiIgrac& igrac) const {
      p.hitaca = static_cast<int>(igrac.Hici().size());
      p.hici = igrac.Hici();
      if (!kontrola::krajIgre) return;
      p.vreme = platform::Time::GameTime() - std::max(0.0, igrac.PrviPut());
      platform::GameObject* gp = platform::GameObject::Find("GamePlay");
      const kontrola* k = gp ? gp->GetComponent<kontrola>() : nullptr;
      if (platform::Log::Contains("Prosao Svet - Kraj Igre")) {
        p.kraj = Kraj::Prosao;
      } else if (k && k->tajmer && k->tajmer->ActiveInHierarchy() && k->vrednostTimer <= 0) {
        p.kraj = Kraj::Vreme;
      } else if (kontrola::naizmenicniMod &&
                 (kontrola::brojacPogodakaMGore > 1 || kontrola::brojacPogodakaMDole > 1)) {
        p.kraj = Kraj::IstiMajmun;
      } else if (!igrac.Hici().empty() && igrac.Hici().back().bomba) {
        // What the last shot was, not `aktivnaBomba`: the next banana is chosen even after a
        // miss has ended the attempt, so the flag may be that of a bomb never fired.
        p.kraj = Kraj::Bomba;
      } else {
        p.kraj = Kraj::Promasaj;
      }
    }
  };
  bench::JedanPokusaj<LjudskiIgrac>(dir, assets, svet, seme, "LjudskiIgrac", Pripremi, Oceni{seme, p});
  return p;
}

struct Svet {
  int svet = 0;
  int pokusaja = 0;
  int proslo = 0;
  double stopa = 0, stopaDole = 0, stopaGore = 0;  // pass rate and its Wilson interval
  double vreme = 0, vremeDole = 0, vremeGore = 0;  // mean time to pass and its bootstrap interval
  std::array<int, 6> krajevi{};
  double hitaca = 0;  // shots per attempt, mean
};

// Wilson's score interval for a binomial proportion, 95 %.
void Wilson(int k, int n, double& dole, double& gore) {
  if (n == 0) {
    dole = 0;
    gore = 1;
    return;
  }
  const double z = 1.959963984540054;
  const double p = static_cast<double>(k) / n;
  const double nn = n;
  const double imenilac = 1 + z * z / nn;
  const double centar = (p + z * z / (2 * nn)) / imenilac;
  const double pola = z * std::sqrt(p * (1 - p) / nn + z * z / (4 * nn * nn)) / imenilac;
  dole = std::max(0.0, centar - pola);
  gore = std::min(1.0, centar + pola);
}

// The mean and a percentile-bootstrap 95 % interval of it (2000 resamples, fixed seed).
void Bootstrap(const std::vector<double>& x, double& sredina, double& dole, double& gore) {
  sredina = dole = gore = 0;
  if (x.empty()) return;
  double s = 0;
  for (double v : x) s += v;
  sredina = s / static_cast<double>(x.size());
  if (x.size() == 1) {
    dole = gore = sredina;
    return;
  }
  std::mt19937_64 gen(12345);
  std::uniform_int_distribution<std::size_t> izbor(0, x.size() - 1);
  std::vector<double> sredine(2000);
  for (double& m : sredine) {
    double z = 0;
    for (std::size_t i = 0; i < x.size(); ++i) z += x[izbor(gen)];
    m = z / static_cast<double>(x.size());
  }
  std::sort(sredine.begin(), sredine.end());
  dole = sredine[static_cast<std::size_t>(0.025 * (sredine.size() - 1))];
  gore = sredine[static_cast<std::size_t>(0.975 * (sredine.size() - 1))];
}

// One line a shot: when the banana was ready, how long the player took to see it, to commit and
// to tap, how far the tap fell from the moment aimed at, the window's half-width, the sphere's
// speed, what it was and what was aimed at; the attempt's end on its last shot.
void Trag(std::ostream& o, int svet, std::uint64_t seme, const Pokusaj& p) {
  static const char* const kMete[] = {"monkey", "upper", "lower", "away"};
  for (std::size_t i = 0; i < p.hici.size(); ++i) {
    const LjudskiIgrac::Hitac& h = p.hici[i];
    o << svet << '\t' << seme << '\t' << i + 1 << '\t'
      << (i + 1 == p.hici.size() ? kImenaKraja[static_cast<std::size_t>(p.kraj)] : "-") << '\t' << std::fixed
      << std::setprecision(3) << h.spreman << '\t' << h.uocio - h.spreman << '\t' << h.odluka - h.uocio
      << '\t' << h.tap - h.odluka << '\t' << h.tap - h.ciljano << '\t' << h.polovina << '\t'
      << std::setprecision(1) << h.brzinaSfere << '\t' << (h.bomba ? "bomb" : "banana") << '\t'
      << kMete[h.meta & 3] << '\t' << (h.lapsus ? "lapse" : "-") << '\t' << (h.omaska ? "slip" : "-") << '\n';
  }
  if (p.hici.empty())
    o << svet << '\t' << seme << "\t0\t" << kImenaKraja[static_cast<std::size_t>(p.kraj)] << '\n';
}

Svet IgrajSvet(const std::filesystem::path& assets, int svet, int pokusaja, const std::string& trag = {}) {
  std::ofstream tragFajl;
  if (!trag.empty()) {
    tragFajl.open(trag + "-" + std::to_string(svet) + ".tsv");
    tragFajl << "# world seed shot end ready seeing waiting lead tap_error half_window sphere kind aim lapse "
                "slip\n";
  }
  Svet r;
  r.svet = svet;
  r.pokusaja = pokusaja;
  std::vector<double> vremena;
  double hitaca = 0;
  for (int s = 1; s <= pokusaja; ++s) {
    const Pokusaj p = JedanPokusaj(assets, svet, static_cast<std::uint64_t>(s));
    if (tragFajl.is_open()) Trag(tragFajl, svet, static_cast<std::uint64_t>(s), p);
    r.krajevi[static_cast<std::size_t>(p.kraj)] += 1;
    hitaca += p.hitaca;
    if (p.kraj == Kraj::Prosao) {
      ++r.proslo;
      vremena.push_back(p.vreme);
    }
  }
  r.stopa = pokusaja > 0 ? static_cast<double>(r.proslo) / pokusaja : 0;
  Wilson(r.proslo, pokusaja, r.stopaDole, r.stopaGore);
  Bootstrap(vremena, r.vreme, r.vremeDole, r.vremeGore);
  r.hitaca = pokusaja > 0 ? hitaca / pokusaja : 0;
  return r;
}

// One line a world: the figures, then the ends by kind.
std::string UTsv(const Svet& r) {
  std::ostringstream o;
  o << std::setprecision(6) << r.svet << '\t' << r.pokusaja << '\t' << r.proslo << '\t' << r.stopa << '\t'
    << r.stopaDole << '\t' << r.stopaGore << '\t' << r.vreme << '\t' << r.vremeDole << '\t' << r.vremeGore
    << '\t' << r.hitaca;
  for (int k : r.krajevi) o << '\t' << k;
  return o.str();
}

std::optional<Svet> IzTsv(const std::string& red) {
  std::istringstream i(red);
  Svet r;
  if (!(i >> r.svet >> r.pokusaja >> r.proslo >> r.stopa >> r.stopaDole >> r.stopaGore >> r.vreme >>
        r.vremeDole >> r.vremeGore >> r.hitaca)) {
    return std::nullopt;
  }
  for (int& k : r.krajevi) {
    if (!(i >> k)) return std::nullopt;
  }
  return r;
}

std::vector<Svet> CitajTsv(const std::string& putanja) {
  std::ifstream f(putanja);
  if (!f) throw std::runtime_error("cannot read " + putanja);
  std::vector<Svet> out;
  std::string red;
  int broj = 0;
  while (std::getline(f, red)) {
    ++broj;
    if (red.empty() || red[0] == '#') continue;
    auto r = IzTsv(red);
    if (!r) throw std::runtime_error(putanja + ":" + std::to_string(broj) + ": not a line of figures");
    out.push_back(*r);
  }
  return out;
}

std::string Broj(double v, int decimala) {
  std::ostringstream o;
  o << std::fixed << std::setprecision(decimala) << v;
  return o.str();
}

std::string Tabela(const std::vector<Svet>& sada, const std::vector<Svet>& pre) {
  std::map<int, Svet> ranije;
  for (const Svet& r : pre) ranije[r.svet] = r;
  std::ostringstream o;
  o << "| world | attempts | passed | pass rate (95 % CI) | time to pass, s (95 % CI) | shots | lost by miss "
       "/ bomb / same monkey / time |";
  if (!ranije.empty()) o << " before: pass rate | before: time to pass, s |";
  o << "\n|---|---|---|---|---|---|---|";
  if (!ranije.empty()) o << "---|---|";
  o << "\n";
  for (const Svet& r : sada) {
    o << "| " << r.svet << " | " << r.pokusaja << " | " << r.proslo << " | " << Broj(100 * r.stopa, 0)
      << " % (" << Broj(100 * r.stopaDole, 0) << "-" << Broj(100 * r.stopaGore, 0) << ") | ";
    if (r.proslo > 0) {
      o << Broj(r.vreme, 1) << " (" << Broj(r.vremeDole, 1) << "-" << Broj(r.vremeGore, 1) << ")";
    } else {
      o << "-";
    }
    o << " | " << Broj(r.hitaca, 1) << " | " << r.krajevi[1] << " / " << r.krajevi[2] << " / " << r.krajevi[3]
      << " / " << r.krajevi[4] << " |";
    if (!ranije.empty()) {
      auto it = ranije.find(r.svet);
      if (it == ranije.end()) {
        o << " - | - |";
      } else {
        const Svet& b = it->second;
        o << " " << Broj(100 * b.stopa, 0) << " % (" << Broj(100 * b.stopaDole, 0) << "-"
          << Broj(100 * b.stopaGore, 0) << ") | " << (b.proslo > 0 ? Broj(b.vreme, 1) : std::string("-"))
          << " |";
      }
    }
    o << "\n";
  }
  return o.str();
}

// Two panels, one above the other: pass rate (0-100 %) and time to pass, by world. This run in
// solid colour; an earlier run, when given, beside it in grey.
std::string Slika(const std::vector<Svet>& sada, const std::vector<Svet>& pre, const std::string& natpis) {
  const double sirina = 720, visinaPanela = 260, levo = 70, desno = 20, vrh = 50, razmak = 70;
  const double visina = vrh + 2 * visinaPanela + razmak + 60;
  int prvi = 100, poslednji = 0;
  for (const auto* skup : {&sada, &pre}) {
    for (const Svet& r : *skup) {
      prvi = std::min(prvi, r.svet);
      poslednji = std::max(poslednji, r.svet);
    }
  }
  if (prvi > poslednji) prvi = poslednji = 1;
  const int svetova = poslednji - prvi + 1;
  const double korak = (sirina - levo - desno) / svetova;
  auto X = [&](int svet, double pomak) { return levo + korak * (svet - prvi + 0.5) + pomak; };
  double najduze = 1;
  for (const auto* skup : {&sada, &pre}) {
    for (const Svet& r : *skup) {
      if (r.proslo > 0) najduze = std::max(najduze, r.vremeGore);
    }
  }
  // A round top for the time axis.
  const double vrhVremena = std::ceil(najduze / 20.0) * 20.0;

  std::ostringstream o;
  o << std::fixed << std::setprecision(1);
  o << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << sirina << "\" height=\"" << visina
    << "\" viewBox=\"0 0 " << sirina << " " << visina << "\" font-family=\"sans-serif\" font-size=\"13\">\n";
  o << "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
  o << "<text x=\"" << sirina / 2
    << "\" y=\"24\" text-anchor=\"middle\" font-size=\"16\" font-weight=\"bold\">" << natpis << "</text>\n";

  struct Panel {
    double y0;
    const char* naslov;
    double najvise;
    const char* jedinica;
  };
  const Panel panels[2] = {{vrh, "Pass rate (95 % Wilson interval)", 100, "%"},
                           {vrh + visinaPanela + razmak,
                            "Time to pass, game seconds (mean, 95 % bootstrap interval)", vrhVremena, "s"}};
  for (int pi = 0; pi < 2; ++pi) {
    const Panel& p = panels[pi];
    const double y1 = p.y0 + visinaPanela;
    auto Y = [&](double v) { return y1 - v / p.najvise * visinaPanela; };
    o << "<text x=\"" << levo << "\" y=\"" << p.y0 - 10 << "\" font-weight=\"bold\">" << p.naslov
      << "</text>\n";
    for (int i = 0; i <= 4; ++i) {
      const double v = p.najvise * i / 4;
      o << "<line x1=\"" << levo << "\" y1=\"" << Y(v) << "\" x2=\"" << sirina - desno << "\" y2=\"" << Y(v)
        << "\" stroke=\"#dddddd\"/>\n";
      o << "<text x=\"" << levo - 8 << "\" y=\"" << Y(v) + 4 << "\" text-anchor=\"end\">" << Broj(v, 0) << " "
        << p.jedinica << "</text>\n";
    }
    o << "<line x1=\"" << levo << "\" y1=\"" << y1 << "\" x2=\"" << sirina - desno << "\" y2=\"" << y1
      << "\" stroke=\"#333333\"/>\n";
    for (int s = prvi; s <= poslednji; ++s) {
      o << "<text x=\"" << X(s, 0) << "\" y=\"" << y1 + 18 << "\" text-anchor=\"middle\">world " << s
        << "</text>\n";
    }
    auto Niz = [&](const std::vector<Svet>& skup, double pomak, const char* boja, const char* ime) {
      std::ostringstream linija;
      bool prva = true, novDeo = true;
      for (const Svet& r : skup) {
        const bool ima = pi == 0 || r.proslo > 0;
        if (!ima) {
          novDeo = true;  // no line across a world without a time
          continue;
        }
        const double v = pi == 0 ? 100 * r.stopa : r.vreme;
        const double d = pi == 0 ? 100 * r.stopaDole : r.vremeDole;
        const double g = pi == 0 ? 100 * r.stopaGore : r.vremeGore;
        const double x = X(r.svet, pomak);
        o << "<line x1=\"" << x << "\" y1=\"" << Y(d) << "\" x2=\"" << x << "\" y2=\"" << Y(g)
          << "\" stroke=\"" << boja << "\" stroke-width=\"2\"/>\n";
        for (double k : {d, g}) {
          o << "<line x1=\"" << x - 6 << "\" y1=\"" << Y(k) << "\" x2=\"" << x + 6 << "\" y2=\"" << Y(k)
            << "\" stroke=\"" << boja << "\" stroke-width=\"2\"/>\n";
        }
        o << "<circle cx=\"" << x << "\" cy=\"" << Y(v) << "\" r=\"4.5\" fill=\"" << boja << "\"><title>"
          << ime << ", world " << r.svet << ": " << Broj(v, 1) << " " << p.jedinica << " (" << Broj(d, 1)
          << "-" << Broj(g, 1) << ")</title></circle>\n";
        linija << (novDeo ? (prva ? "M" : " M") : " L") << x << " " << Y(v);
        prva = false;
        novDeo = false;
      }
      if (!prva) {
        o << "<path d=\"" << linija.str() << "\" fill=\"none\" stroke=\"" << boja
          << "\" stroke-width=\"1.5\" stroke-dasharray=\"4 3\"/>\n";
      }
    };
    if (!pre.empty()) Niz(pre, -9, "#9a9a9a", "before");
    Niz(sada, pre.empty() ? 0 : 9, "#c0392b", "now");
  }
  // Legend.
  const double ly = visina - 22;
  o << "<circle cx=\"" << levo + 6 << "\" cy=\"" << ly - 4 << "\" r=\"4.5\" fill=\"#c0392b\"/><text x=\""
    << levo + 16 << "\" y=\"" << ly << "\">" << (pre.empty() ? "levels as they are" : "now") << "</text>\n";
  if (!pre.empty()) {
    o << "<circle cx=\"" << levo + 96 << "\" cy=\"" << ly - 4 << "\" r=\"4.5\" fill=\"#9a9a9a\"/><text x=\""
      << levo + 106 << "\" y=\"" << ly << "\">before</text>\n";
  }
  int pokusaja = sada.empty() ? 0 : sada.front().pokusaja;
  o << "<text x=\"" << sirina - desno << "\" y=\"" << ly << "\" text-anchor=\"end\" fill=\"#555555\">"
    << pokusaja << " attempts a world; worlds without a pass have no time</text>\n";
  o << "</svg>\n";
  return o.str();
}

void Upisi(const std::string& putanja, const std::string& tekst) {
  std::ofstream f(putanja);
  f << tekst;
  if (!f) throw std::runtime_error("cannot write " + putanja);
}

int Upotreba(const char* poruka) {
  std::fprintf(
      stderr,
      "%s\nusage: balance [--attempts N] [--first W] [--last W] [--jobs J] [--svg FILE] [--markdown FILE] "
      "[--tsv FILE] [--before FILE.tsv] [--label TEXT] [--assets DIR] [--from FILE.tsv] [--trace PREFIX]\n",
      poruka);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  int pokusaja = 200, prvi = 1, poslednji = 8, poslova = 1;
  std::optional<std::filesystem::path> zadatiAsseti;
  std::string svg, markdown, tsv, pre, iz, trag,
      natpis = "Bananorbit: a player with a person's limits, by world";
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto Vrednost = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    const char* v = Vrednost();
    if (!v) return Upotreba(("missing value after " + a).c_str());
    if (a == "--attempts")
      pokusaja = std::atoi(v);
    else if (a == "--first")
      prvi = std::atoi(v);
    else if (a == "--last")
      poslednji = std::atoi(v);
    else if (a == "--jobs")
      poslova = std::max(1, std::atoi(v));
    else if (a == "--svg")
      svg = v;
    else if (a == "--markdown")
      markdown = v;
    else if (a == "--tsv")
      tsv = v;
    else if (a == "--trace")
      trag = v;
    else if (a == "--before")
      pre = v;
    else if (a == "--from")
      iz = v;
    else if (a == "--label")
      natpis = v;
    else if (a == "--assets")
      zadatiAsseti = std::filesystem::path(v);
    else
      return Upotreba(("unknown option " + a).c_str());
  }
  if (pokusaja < 1 || prvi < 1 || poslednji > 8 || prvi > poslednji) {
    return Upotreba(
        "attempts must be at least 1 and the worlds within 1 to 8 (world 9 is endless: never passed)");
  }
  std::string trazeno;
  const auto assets = app::FindAssetsDir(zadatiAsseti, trazeno);
  if (!assets) {
    std::fprintf(stderr, "no assets folder (looked in %s)\n", trazeno.c_str());
    return 1;
  }
  platform::Log::SetStderrEnabled(false);

  std::vector<Svet> ranije;
  try {
    if (!pre.empty()) ranije = CitajTsv(pre);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }

  // Each world in a process of its own, at most `poslova` at a time; each child writes its
  // line of figures into a pipe.
  std::vector<Svet> rezultati;
  std::vector<std::pair<int, int>> deca;  // pid, read end
  auto Sakupi = [&](std::pair<int, int> dete) {
    std::string tekst;
    char buf[512];
    ssize_t n;
    while ((n = ::read(dete.second, buf, sizeof buf)) > 0) tekst.append(buf, static_cast<std::size_t>(n));
    ::close(dete.second);
    int status = 0;
    ::waitpid(dete.first, &status, 0);
    auto r = IzTsv(tekst);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !r) {
      std::fprintf(stderr, "a world's process failed\n");
      std::exit(1);
    }
    std::fprintf(stderr, "world %d: passed %d of %d\n", r->svet, r->proslo, r->pokusaja);
    rezultati.push_back(*r);
  };
  if (!iz.empty()) {
    try {
      rezultati = CitajTsv(iz);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "%s\n", e.what());
      return 1;
    }
    prvi = 1;
    poslednji = 0;  // nothing to play
  }
  for (int svet = prvi; svet <= poslednji; ++svet) {
    if (poslova == 1) {
      rezultati.push_back(IgrajSvet(*assets, svet, pokusaja, trag));
      std::fprintf(stderr, "world %d: passed %d of %d\n", svet, rezultati.back().proslo, pokusaja);
      continue;
    }
    if (static_cast<int>(deca.size()) >= poslova) {
      Sakupi(deca.front());
      deca.erase(deca.begin());
    }
    int cev[2];
    if (::pipe(cev) != 0) return 1;
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) return 1;
    if (pid == 0) {
      ::close(cev[0]);
      const std::string red = UTsv(IgrajSvet(*assets, svet, pokusaja, trag));
      const bool ok = ::write(cev[1], red.data(), red.size()) == static_cast<ssize_t>(red.size());
      ::close(cev[1]);
      ::_exit(ok ? 0 : 1);
    }
    ::close(cev[1]);
    deca.emplace_back(pid, cev[0]);
  }
  for (auto& d : deca) Sakupi(d);
  std::sort(rezultati.begin(), rezultati.end(), [](const Svet& a, const Svet& b) { return a.svet < b.svet; });

  const std::string tabela = Tabela(rezultati, ranije);
  std::cout << tabela;
  try {
    if (!markdown.empty()) Upisi(markdown, tabela);
    if (!svg.empty()) Upisi(svg, Slika(rezultati, ranije, natpis));
    if (!tsv.empty()) {
      std::string t = "# world attempts passed rate rate_lo rate_hi time time_lo time_hi shots";
      for (const char* k : kImenaKraja)
        t += std::string(" ") + (std::string(k) == "same monkey" ? "same_monkey" : k);
      t += "\n";
      for (const Svet& r : rezultati) t += UTsv(r) + "\n";
      Upisi(tsv, t);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
