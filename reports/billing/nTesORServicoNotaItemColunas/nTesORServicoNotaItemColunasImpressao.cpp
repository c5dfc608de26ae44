// The header lines of month titles (printed after the page header), the
// service lines of six months each and the column totals.
#include "nTesORServicoNotaItemColunas.h"

#include "data/TextHelpers.h"
#include "engine/Report.h"
#include "rtl/Rtl.h"

namespace nrw {

namespace {
std::string Variavel(const char *prefixo, int coluna) { return prefixo + IntToStr(coluna); }
} // namespace

void TnTesORServicoNotaItemColunas::Limpar(const char *prefixo) {
  for (int c = 1; c <= kUltimaColuna; ++c)
    RepParam(Variavel(prefixo, c), "");
}

// Quantities print as plain numbers, values in accounting notation.
std::string TnTesORServicoNotaItemColunas::Figura(double valor) const {
  return FListar == 3 ? FloatToStr(valor) : FormatValorCtb(valor);
}

void TnTesORServicoNotaItemColunas::DepoisSecao(TObject *, int _ASection) {
  if (_ASection == 1)
    ImprimirTitulosColunas();
}

void TnTesORServicoNotaItemColunas::ImprimirTitulosColunas() {
  Limpar("C");
  RepParam("C1", FTitulosCabecalho[0]);
  RepParam("C2", FTitulosCabecalho[1]);
  int coluna = kPrimeiraColuna;
  for (int j = 1; j <= FIntervalo; ++j) {
    RepParam(Variavel("C", coluna), FormatDateTime("mm/yyyy", FIntervaloDatas[static_cast<size_t>(j - 1)]));
    if (++coluna > kUltimaColuna || j == FIntervalo) {
      RepPrintSection(8);
      Limpar("C");
      coluna = kPrimeiraColuna;
    }
  }
  RepPrintSection(9);
}

void TnTesORServicoNotaItemColunas::ImprimirServicos() {
  TnClientDataSet &linhas = *cdsEscritorio;
  const TField *codigo = linhas.Fields(ixQCodigoServicoEscrit);
  const TField *descricao = linhas.Fields(ixQDescrServicoEscrit);
  const int total = linhas.RecordCount();
  int contador = 0;
  for (linhas.First(); !linhas.Eof(); linhas.Next()) {
    Limpar("D");
    RepParam("D1", codigo->AsString());
    RepParam("D2", descricao->AsString());
    if (auto it = FServicos.find(Chave(codigo->AsString())); it != FServicos.end()) {
      const TValoresCompet &valores = *it->second;
      // A service's rows of months stay on one page: only the first names it.
      const int linhas = (FIntervalo + kUltimaColuna - kPrimeiraColuna) / (kUltimaColuna - kPrimeiraColuna + 1);
      if (FModelo == 1 && linhas > 1 && !Report->DllStartsPage(10) && !Report->DllCanPrintSection({{10, linhas}}))
        Report->SetCSLIsPageEnd(true);
      int coluna = kPrimeiraColuna;
      for (int p = 0; p < FIntervalo; ++p) {
        const double valor = valores.PegarItem(p);
        RepParam(Variavel("D", coluna), Figura(valor));
        FTotaisColunas[static_cast<size_t>(p)] += valor;
        if (++coluna > kUltimaColuna || p == FIntervalo - 1) {
          if (FModelo == 1)
            RepPrintSection(10);
          coluna = kPrimeiraColuna;
          Limpar("D");
        }
      }
    }
    // A stop ends the listing; the totals of what was listed still print.
    if (Report->CSLShowProgress(++contador, total))
      break;
  }
}

void TnTesORServicoNotaItemColunas::ImprimirTotais() {
  Limpar("D");
  if (FModelo == 1) {
    RepPrintSection(9);
    RepParam("D2", "Totais");
  } else {
    RepParam("D2", "Serviços Prestados Período");
  }
  int coluna = kPrimeiraColuna;
  for (int p = 0; p < FIntervalo; ++p) {
    RepParam(Variavel("D", coluna), Figura(FTotaisColunas[static_cast<size_t>(p)]));
    if (++coluna > kUltimaColuna || p == FIntervalo - 1) {
      RepPrintSection(10);
      coluna = kPrimeiraColuna;
      Limpar("D");
    }
  }
}

} // namespace nrw
