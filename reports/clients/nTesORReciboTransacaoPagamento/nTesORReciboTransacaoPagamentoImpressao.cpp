// One copy of a payment receipt: office and address, the amount in figures
// (with its sign) and in words (of its absolute value) on two lines padded
// with " *", the accounts of the receipt (section 8 for the first, 9 for
// each further one), place and date in the office's municipality, the
// supplier (section 10).
#include <cmath>

#include "app/ValorPorExtenso.h"
#include "data/Field.h"
#include "data/TextHelpers.h"
#include "engine/Report.h"
#include "nTesORReciboTransacaoPagamento.h"
#include "rtl/Rtl.h"

namespace nrw {

namespace {

constexpr int kLarguraExtenso = 95;
constexpr int kLarguraPreenchida = 115;

// " *" appended until the line is at least 115 characters long.
std::string Preencher(std::string linha) {
  while (Length(linha) < kLarguraPreenchida)
    linha += " *";
  return linha;
}

} // namespace

void TnTesORReciboTransacaoPagamento::ImprimirVia(int via) {
  const TnMapperRecibo &r = *FMapperRecibo;
  RepParam("pNumeroVia", via);
  RepParam("pValorBaixa", FormatFloat("#,##0.00", r.ValorBaixa->AsFloat()));
  RepParam("pNomeEscrit", r.NomeEscrit->AsString());
  RepParam("pInscrFederalEcrit", r.InscrFederalEscrit->AsString());
  RepParam("pLogradEscrit", r.LogradouroCompl->AsString() + " " + r.NrEndereco->AsString());
  RepParam("pMunicEscrit", r.NomeMunic->AsString() + " " + r.SiglaEstado->AsString());
  DefinirExtenso();
  ImprimirContas();
  // The place is the office's municipality, as a receipt states where it was signed.
  RepParam("pLocalData", r.NomeMunic->AsString() + " " + r.SiglaEstado->AsString() + ", " +
                             FormatDateTime("d \"de\" mmmm \"de\" yyyy", r.DataLancamentoBaixa->AsDateTime()));
  RepParam("pNomeFornecedor", r.NomeFornec->AsString());
  RepParam("pIncrFederalFornecedor", r.InscrFederalFornec->AsString());
  RepPrintSection(10);
}

// Two lines of words; a third one, should the words need it, is dropped.
void TnTesORReciboTransacaoPagamento::DefinirExtenso() {
  const double valor = std::fabs(FMapperRecibo->ValorBaixa->AsFloat());
  const std::vector<std::string> linhas =
      StrToStrArray(WordWrapString(ValorPorExtenso(valor, "Real", "Reais", 1), kLarguraExtenso), "\r\n");
  RepParam("pValoBaixaStrLinha1", Preencher(linhas.empty() ? std::string() : linhas[0]));
  RepParam("pValoBaixaStrLinha2", Preencher(linhas.size() < 2 ? std::string() : linhas[1]));
}

// The receipt's accounts, ";" after each but the last. Without any, section 8
// still prints once, with an empty account.
void TnTesORReciboTransacaoPagamento::ImprimirContas() {
  TnClientDataSet &contas = *FCdsConta;
  const Variant numero = FMapperRecibo->NumeroRecibo->Value();
  auto descricao = [&] {
    return FMapperConta->DescrConta->AsString() + (contas.RecNo() == contas.RecordCount() ? "" : ";");
  };
  contas.SetRange({numero}, {numero});
  try {
    contas.First();
    RepParam("pDescricaoBaixa", descricao());
    RepPrintSection(8);
    for (contas.Next(); !contas.Eof(); contas.Next()) {
      RepParam("pDescricaoBaixa", descricao());
      RepPrintSection(9);
    }
  } catch (...) {
    contas.CancelRange();
    throw;
  }
  contas.CancelRange();
}

} // namespace nrw
