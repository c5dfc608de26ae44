#pragma once
// How a report's groups sit on its pages: a group's heading never ends a
// page, a page that a group's lines go on to (the page before ended on the
// heading or one of its lines) starts with the heading, and the heading
// shown again there stands above a line, never above the group's total alone.
//
//   EXPECT_EQ(test::GruposPartidos(record, 9, {8, 10}, {}, {10}), std::vector<std::string>{});
//
// `topo`: the sections the page header's handler prints below it on every
// page (the column captions), which come before the page's own sections;
// `totais`: those of `linhas` that close the group.
#include <set>
#include <string>
#include <vector>

#include "engine/RunRecord.h"

namespace nrw::test {

inline std::vector<std::string> GruposPartidos(const TnrwRunRecord &r, int cabecalho, const std::set<int> &linhas,
                                               const std::set<int> &topo = {}, const std::set<int> &totais = {}) {
  // Each page's own sections, in order.
  std::vector<std::vector<const TnrwRunEvent *>> paginas;
  int pagina = 0;
  bool noTopo = false;
  for (const TnrwRunEvent *e : r.Sections()) {
    if (e->page != pagina) {
      pagina = e->page;
      paginas.emplace_back();
    }
    if (e->section == 1) {
      noTopo = true;
      continue;
    }
    if (noTopo && topo.count(e->section))
      continue;
    noTopo = false;
    paginas.back().push_back(e);
  }
  std::vector<std::string> faltas;
  for (size_t p = 0; p < paginas.size(); ++p) {
    const auto &secoes = paginas[p];
    if (secoes.empty())
      continue;
    const std::string qual = "page " + std::to_string(p + 1);
    if (p + 1 < paginas.size() && secoes.back()->section == cabecalho)
      faltas.push_back(qual + " ends on the heading " + (secoes.back()->lines.empty() ? "" : secoes.back()->lines.back()));
    // A section that opens a page goes on with a group only where the page
    // before ended inside one: a grand total sharing a group total's section
    // belongs to no group.
    const auto *antes = p > 0 && !paginas[p - 1].empty() ? paginas[p - 1].back() : nullptr;
    const bool emGrupo = antes && (antes->section == cabecalho || linhas.count(antes->section));
    if (emGrupo && linhas.count(secoes.front()->section))
      faltas.push_back(qual + " goes on with section " + std::to_string(secoes.front()->section) +
                       " without its heading");
    if (emGrupo && secoes.size() > 1 && secoes[0]->section == cabecalho && totais.count(secoes[1]->section))
      faltas.push_back(qual + " shows the heading again above the total alone");
  }
  return faltas;
}

} // namespace nrw::test
