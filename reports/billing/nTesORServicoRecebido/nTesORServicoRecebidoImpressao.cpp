// Lines, percentages, client and group totals.
//
// Sections: 8 a service line, 9 a client header (client layout), 10 the total
// of a client, of an office or of the run, 11 the grand total (client layout).
// A line's amounts are rounded to the cent as they print, and the totals add
// them so: every total is the sum of the lines it totals. Percentages are
// rounded to 4 decimals and the last line of a group closes it at exactly
// 100.
#include "data/TextHelpers.h"
#include "engine/Report.h"
#include "nTesORServicoRecebido.h"
#include "rtl/Rtl.h"

namespace nrw {

namespace {

std::string Valor(double v) { return FormatFloat("#,##0.00", v); }
std::string Percentual(double v) { return FormatFloat("#,##0.0000", v); }

// A printed amount added to a total, both to the cent.
void Somar(double &total, double valor) { total = RoundValor(total + RoundValor(valor, 2), 2); }

} // namespace

bool TnTesORServicoRecebido::Deducao() const { return FMapRecebimento->TipoServico->AsInteger() < 1; }

// The first row of the run, or of an office with the office break.
bool TnTesORServicoRecebido::InicioDoGrupo() const {
  return FCdsRecebimento->RecNo() == 1 ||
         (FQuebraEscrit && FMapRecebimento->CodigoEscrit->AsInteger() != FOldCodigoEscrit);
}

void TnTesORServicoRecebido::ImprimirEscritorio() {
  if (!FQuebraEscrit)
    return;
  RepParam("pDescrEscrit", FormatFloat("0000", FMapRecebimento->CodigoEscrit->AsInteger()) + " " +
                               FMapRecebimento->NomeEscrit->AsString());
  RepParam("pInscrFedEscrit", "CNPJ: " + FMapRecebimento->InscFederal->AsString());
}

void TnTesORServicoRecebido::ImprimirCabecalhoCliente() {
  if (!FExibirCliente)
    return;
  const TnMapperRctoTotal &r = *FMapRecebimento;
  if (r.CodigoCliente->AsInteger() == FOldCodigoCliente &&
      !(FQuebraEscrit && r.CodigoEscrit->AsInteger() != FOldCodigoEscrit))
    return;
  RepParam("pDescrCliente", r.CodigoCliente->AsString() + " - " + r.NomeCliente->AsString());
  RepPrintSection(9);
  FTotalPercentRecebido = FTotalRecebido = FTotalRetido = 0;
}

void TnTesORServicoRecebido::ImprimirServico() {
  const TnMapperRctoTotal &r = *FMapRecebimento;
  RepParam("R1", r.CodigoServicoEscrit->AsInteger());
  RepParam("R2", r.DescrServicoEscrit->AsString());
  RepParam("R3", r.CodigoCaixaPlano->AsInteger());
  RepParam("R4", FormatQuantidade(r.TotalQtdade->AsFloat())); // fractions of an hour, and past 2^31

  // Per service the row already holds the sum of its items' parts; per
  // client the row's net and item values are those of its invoices.
  if (FExibirCliente) {
    const double liquido = r.ValorLiquido->AsFloat();
    FTotalRecebidoServico =
        liquido == 0 ? 0 : r.TotalRecebidoServico->AsFloat() / liquido * r.ValorTotalServNotaItem->AsFloat();
  } else {
    FTotalRecebidoServico = r.TotalRecebidoServico->AsFloat();
  }
  FTotalRecebidoServico = RoundValor(FTotalRecebidoServico, 2);
  FValorRetidoServico = RoundValor(r.ValorRetido->AsFloat(), 2);
  SomarTotais();

  const bool deducao = Deducao();
  const std::string recebido = Valor(FTotalRecebidoServico);
  RepParam("R5", deducao ? "(" + recebido : recebido);
  RepParam("R7", deducao ? ")" : "");
  RepParam("R10", Valor(FValorRetidoServico));

  if (FExibirCliente) {
    RepParam("R6", "");
    RepParam("R9", "");
  } else {
    // A group that received nothing has no shares: 0 on every line.
    double p = 0;
    if (FTotalRecebido != 0) {
      p = RoundValor(RoundValor(FTotalRecebidoServico / FTotalRecebido, 4) * 100, 4);
      if (UltimoDoGrupo())
        p = deducao ? FTotalPercentRecebido - 100 : 100 - FTotalPercentRecebido;
    }
    FTotalPercentRecebido += deducao ? -p : p;
    RepParam("R6", deducao ? "(" + Percentual(p) : Percentual(p));
    RepParam("R9", deducao ? ")" : "");
  }
  RepPrintSection(8);
}

void TnTesORServicoRecebido::SomarTotais() {
  const double sinal = Deducao() ? -1 : 1;
  if (FExibirCliente) {
    Somar(FTotalRecebido, sinal * FTotalRecebidoServico);
    Somar(FTotalRetido, sinal * FValorRetidoServico);
    return;
  }
  if (!InicioDoGrupo())
    return;
  // The group's totals before its first line: the percentages need them.
  FProgresso->IncProgressoTotal("Totalizando Serviços Recebidos...");
  TnClientDataSet &clone = *FCdsClone;
  if (FQuebraEscrit) {
    const Variant escritorio = FMapRecebimento->CodigoEscrit->Value();
    clone.SetRange({escritorio}, {escritorio});
  }
  TField *tipo = clone.FieldByName("TipoServico");
  TField *recebido = clone.FieldByName("TotalRecebidoServico");
  TField *retido = clone.FieldByName("ValorRetido");
  for (clone.First(); !clone.Eof(); clone.Next()) {
    const double s = tipo->AsInteger() < 1 ? -1 : 1;
    Somar(FTotalRecebido, s * recebido->AsFloat());
    Somar(FTotalRetido, s * retido->AsFloat());
  }
}

bool TnTesORServicoRecebido::UltimoDoGrupo() {
  TnClientDataSet &rcto = *FCdsRecebimento;
  if (rcto.RecNo() == rcto.RecordCount())
    return true;
  if (!FQuebraEscrit)
    return false;
  const int32_t escritorio = FMapRecebimento->CodigoEscrit->AsInteger();
  rcto.Next();
  const bool outro = FMapRecebimento->CodigoEscrit->AsInteger() != escritorio;
  rcto.Prior();
  return outro;
}

void TnTesORServicoRecebido::GuardarChaves() {
  if (FQuebraEscrit)
    FOldCodigoEscrit = FMapRecebimento->CodigoEscrit->AsInteger();
  if (FExibirCliente)
    FOldCodigoCliente = FMapRecebimento->CodigoCliente->AsInteger();
}

void TnTesORServicoRecebido::VerificarTotalCliente() {
  if (!FExibirCliente)
    return;
  const TnMapperRctoTotal &r = *FMapRecebimento;
  if (!FCdsRecebimento->Eof() && r.CodigoCliente->AsInteger() == FOldCodigoCliente &&
      !(FQuebraEscrit && r.CodigoEscrit->AsInteger() != FOldCodigoEscrit))
    return;
  Somar(FTotalGeralCliente, FTotalRecebido);
  Somar(FTotalGeralRetido, FTotalRetido);
  ImprimirTotalGrupo();
}

// Each office ends its page; the numbering goes on.
void TnTesORServicoRecebido::VerificarQuebraEscritorio() {
  if (!FQuebraEscrit || FCdsRecebimento->Eof() || FMapRecebimento->CodigoEscrit->AsInteger() == FOldCodigoEscrit)
    return;
  if (!FExibirCliente)
    ImprimirTotalGrupo();
  RepEndOfPage(true);
  FTotalPercentRecebido = FTotalRecebido = FTotalRetido = 0;
}

void TnTesORServicoRecebido::ImprimirTotalGrupo() {
  RepParam("R1", Valor(FTotalRecebido));
  RepParam("R2", FExibirCliente ? "" : Percentual(FTotalPercentRecebido));
  RepParam("R3", Valor(FTotalRetido));
  RepPrintSection(10);
}

void TnTesORServicoRecebido::ImprimirTotalGeral() {
  RepParam("R3", Valor(FTotalGeralRetido));
  RepParam("R1", Valor(FTotalGeralCliente));
  RepPrintSection(11);
}

} // namespace nrw
