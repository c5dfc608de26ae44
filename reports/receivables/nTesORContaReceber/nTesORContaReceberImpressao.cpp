// The two printing modes: one line per group (totals only) or per title
// (detail), with group, month, office and period totals.
//
// The group and office rows add each title's amounts as its line prints them
// (rounded to the cent), so that every total is the sum of the lines above
// it; the month row adds the group rows as they are.
#include "nTesORContaReceber.h"

#include "data/TextHelpers.h"
#include "engine/LineParts.h"
#include "engine/Report.h"
#include "rtl/Rtl.h"

namespace nrw {

namespace {

// The width of the sized field `campo` on a line of `secao`; 0 when none has it.
int LarguraDoCampo(const TnrwDefinition &definicao, int secao, const std::string &campo) {
  for (const TnrwSectionDef &s : definicao.sections)
    if (s.number == secao)
      for (const TnrwLineDef &linha : s.lines) {
        const std::vector<TnrwLinePart> partes = ParseLineParts(linha.text);
        if (const TnrwLinePart *parte = WrappedField(partes, campo))
          return parte->width;
      }
  return 0;
}

// A cash account's description ("Banco do Brasil - 1234-5") within `largura`
// columns: where it does not fit, the bank's name gives way, cut at a word's
// end, so that the account, its last word (one with a digit), stays whole
// beside it. Any other description is left to wrap.
std::string ContaComBanco(const std::string &descricao, int largura) {
  const std::string texto = TrimRight(descricao);
  const size_t branco = texto.rfind(' ');
  if (largura <= 0 || Length(texto) <= largura || branco == std::string::npos)
    return descricao;
  const std::string conta = texto.substr(branco + 1);
  if (conta.find_first_of("0123456789") == std::string::npos)
    return descricao;
  std::string banco = TrimRight(texto.substr(0, branco)), separador = " ";
  if (banco.size() > 1 && banco.compare(banco.size() - 2, 2, " -") == 0) {
    banco = TrimRight(banco.substr(0, banco.size() - 2));
    separador = " - ";
  }
  const int resto = largura - Length(conta) - Length(separador);
  if (resto <= 0 || banco.empty())
    return descricao;
  return CutAtWord(banco, resto) + separador + conta;
}

} // namespace

void TnTesORContaReceber::TnLinhaTotal::Somar(double valor, double juro, double multa) {
  Valor = RoundValor(Valor + RoundValor(valor, 2), 2);
  Juro = RoundValor(Juro + RoundValor(juro, 2), 2);
  Multa = RoundValor(Multa + RoundValor(multa, 2), 2);
}

void TnTesORContaReceber::TnLinhaTotal::Acumular(const TnLinhaTotal &outra) {
  Valor += outra.Valor;
  Juro += outra.Juro;
  Multa += outra.Multa;
}

int TnTesORContaReceber::LarguraCobrador() const { return LarguraDoCampo(Report->Definition(), 10, "pCobrador"); }

int TnTesORContaReceber::TituloInt(int ix) const { return cdsContaReceber->Fields(ix)->AsInteger(); }

TDateTime TnTesORContaReceber::TituloData(int ix) const { return cdsContaReceber->Fields(ix)->AsDateTime(); }

std::string TnTesORContaReceber::TituloTexto(int ix) const { return cdsContaReceber->Fields(ix)->AsString(); }

void TnTesORContaReceber::CabecalhoApenasTotal(TObject *, int _ASection) {
  if (_ASection == 1)
    RepPrintSection(11);
}

void TnTesORContaReceber::CabecalhoDetalhado(TObject *, int _ASection) {
  if (_ASection == 1)
    RepPrintSection(9);
}

void TnTesORContaReceber::ImprimirTotal(int section, const std::string &descricao, const TnLinhaTotal &linha) {
  SetValues("pDescrTotal", descricao);
  SetValues("R1", FormatFloat(FMascara, linha.Valor));
  SetValues("R2", FormatFloat(FMascara, linha.Juro));
  SetValues("R3", FormatFloat(FMascara, linha.Multa));
  RepParam("R4", FormatFloat(FMascara, linha.Total()));
  RepPrintSection(section);
}

// Where the walk stands after moving past a title: the title just done and
// the comparisons of the next title against it. After the last title nothing
// changes; the end itself closes the group.
struct TnTesORContaReceber::TnPasso {
  TDateTime vcto = 0;
  int cliente = 0;
  int escrit = -1; // kept only with the office break
  bool fim = false;
  bool mudouEscrit = false;
  bool mudouData = false;
  bool mudouCliente = false;
  bool mudouMes = false;
};

TnTesORContaReceber::TnPasso TnTesORContaReceber::AvancarTitulo() {
  TnClientDataSet &cr = *cdsContaReceber;
  TnPasso p;
  p.vcto = TituloData(ixCRDataVctoCR);
  p.cliente = TituloInt(ixCRCodigoCliente);
  if (FQuebraPorEscrit)
    p.escrit = TituloInt(ixCRCodigoEscrit);
  cr.Next();

  p.fim = cr.Eof();
  if (!p.fim) {
    p.mudouEscrit = FQuebraPorEscrit && TituloInt(ixCRCodigoEscrit) != p.escrit;
    p.mudouData = TituloData(ixCRDataVctoCR) != p.vcto;
    p.mudouCliente = TituloInt(ixCRCodigoCliente) != p.cliente;
    p.mudouMes = !SameText(FormatDateTime("mm/yyyy", p.vcto), FormatDateTime("mm/yyyy", TituloData(ixCRDataVctoCR)));
  }
  return p;
}

void TnTesORContaReceber::ImprimirQuebras(int section, const TnPasso &p, TnLinhaTotal &mes, TnLinhaTotal &escritorio) {
  if (OrdemPorVencimento() && (p.mudouMes || p.mudouEscrit || p.fim)) {
    ImprimirTotal(section, "Total do Mês " + FormatDateTime("mm/yyyy", p.vcto) + ": ", mes);
    mes.Zerar();
  }
  if (p.mudouEscrit || (p.fim && FQuebraPorEscrit)) {
    const TnLinhaTotal total = escritorio;
    escritorio.Zerar();
    ImprimirTotal(section, "Total do Escritório", total);
    if (!p.fim) {
      if (!Report->CSLIsPageEnd())
        Report->SetCSLIsPageEnd(true);
      Report->SetPageNo(0);
      SetValues("pNomeEscritorio", PegarNomeEscritorio(TituloInt(ixCRCodigoEscrit)));
    }
  }
  // The walk only ends on a title, so an empty list prints no period total.
  if (p.fim && !FQuebraPorEscrit)
    ImprimirTotal(section, "Total do Período:", escritorio);
}

void TnTesORContaReceber::ImprimirApenasTotal() {
  Report->SetOnAfterSection(TnOnAfterSection::Of(this, &TnTesORContaReceber::CabecalhoApenasTotal));
  AbaterRecebidas();
  TnClientDataSet &cr = *cdsContaReceber;
  cr.First();

  TnLinhaTotal grupo, mes, escritorio;
  int qtd = 0;
  if (FQuebraPorEscrit)
    SetValues("pNomeEscritorio", PegarNomeEscritorio(TituloInt(ixCRCodigoEscrit)));

  while (!cr.Eof()) {
    double juro = 0, multa = 0;
    int conta = 0;
    CalcularJuroMulta(juro, multa, conta);
    const double valor = cr.Fields(ixCRValorCR)->AsFloat();
    grupo.Somar(valor, juro, multa);
    escritorio.Somar(valor, juro, multa);
    ++qtd;

    const TnPasso p = AvancarTitulo();
    const bool mudouGrupo =
        OrdemPorVencimento() ? p.mudouData || p.mudouCliente || p.mudouEscrit : p.mudouCliente || p.mudouEscrit;
    if (!(p.mudouEscrit || mudouGrupo || p.fim))
      continue;

    // Group line: the client of the titles just added.
    cdsCliente->FindKey({p.cliente});
    SetValues("pCodigoClienteLay", IntToStr(p.cliente));
    SetValues("pRazaoSocial", cdsCliente->Fields(ixCRazaoSocial)->AsString());
    SetValues("pTelefone", FormatarDddFone(cdsCliente->Fields(ixCDDDFone)->AsString(),
                                           cdsCliente->Fields(ixCNumeroFone)->AsString(), true));
    SetValues("pQtd", IntToStr(qtd));
    SetValues("pValorDevido", FormatFloat(FMascara, grupo.Valor));
    SetValues("pJuro", FormatFloat(FMascara, grupo.Juro));
    SetValues("pMulta", FormatFloat(FMascara, grupo.Multa));
    SetValues("pJuroMulta", FormatFloat(FMascara, grupo.Total()));
    mes.Acumular(grupo);
    grupo.Zerar();
    qtd = 0;
    RepPrintSection(12);
    ImprimirQuebras(13, p, mes, escritorio);
  }
}

void TnTesORContaReceber::ImprimirDetalhado() {
  Report->SetOnAfterSection(TnOnAfterSection::Of(this, &TnTesORContaReceber::CabecalhoDetalhado));
  AbaterRecebidas();
  TnClientDataSet &cr = *cdsContaReceber;
  cr.First();

  TnLinhaTotal grupo, mes, escritorio;
  bool primeiraDoGrupo = true;
  if (FQuebraPorEscrit)
    SetValues("pNomeEscritorio", PegarNomeEscritorio(TituloInt(ixCRCodigoEscrit)));
  RepParam("R4", "");

  while (!cr.Eof()) {
    double juro = 0, multa = 0;
    int conta = 0;
    CalcularJuroMulta(juro, multa, conta);
    const double valor = cr.Fields(ixCRValorCR)->AsFloat();
    grupo.Somar(valor, juro, multa);
    escritorio.Somar(valor, juro, multa);

    // A client's first line names it, and so does a line that starts a page.
    if (primeiraDoGrupo || OrdemPorVencimento() || Report->DllStartsPage(10)) {
      SetValues("pCodigoClienteLay", IntToStr(TituloInt(ixCRCodigoCliente)));
      SetValues("pRazaoSocial", cdsCliente->Fields(ixCRazaoSocial)->AsString());
      SetValues("pTelefone", FormatarDddFone(cdsCliente->Fields(ixCDDDFone)->AsString(),
                                             cdsCliente->Fields(ixCNumeroFone)->AsString(), true));
    } else {
      SetValues("pCodigoClienteLay", "");
      SetValues("pRazaoSocial", "");
      SetValues("pTelefone", "");
    }
    SetValues("pDataVctoCR", FormatDateTime("dd/mm/yyyy", TituloData(ixCRDataVctoCR)));
    SetValues("pDataEmiCR", FormatDateTime("dd/mm/yyyy", TituloData(ixCRDataEmiCR)));
    SetValues("pValorDevido", FormatFloat(FMascara, valor));
    SetValues("pJuro", FormatFloat(FMascara, juro));
    SetValues("pMulta", FormatFloat(FMascara, multa));
    SetValues("pNumeroDctoCR", TituloTexto(ixCRNumeroDctoCR));
    SetValues("pNfse", TituloTexto(ixSNCNfseNumero));
    // The line's total is the sum of the three amounts as they print.
    RepParam("pJuroMulta", FormatFloat(FMascara, RoundValor(valor, 2) + RoundValor(juro, 2) + RoundValor(multa, 2)));
    switch (FImprimirColuna) {
    case 1:
      RepParam("pDescCobrador", "Cobrador");
      SetValues("pCobrador", ContaComBanco(PegarDescricaoCaixaConta(conta), FLarguraCobrador));
      break;
    case 2:
      RepParam("pDescCobrador", "Período NF");
      SetValues("pCobrador",
                PegarPeriodoNota(FQuebraPorEscrit ? TituloInt(ixCRCodigoEscrit) : -1, TituloInt(ixCRCodigoCliente),
                                 TituloInt(ixCRNumeroNS), TituloTexto(ixCRSerieNS)));
      break;
    case 3:
      RepParam("pDescCobrador", "Observação");
      RepParam("pCobrador", TituloTexto(ixCRObserv));
      break;
    default:
      break;
    }
    RepPrintSection(10);
    if (FExibirObservacao && !Trim(TituloTexto(ixCRObserv)).empty()) {
      RepParam("R1", TituloTexto(ixCRObserv));
      RepPrintSection(15);
    }

    const TnPasso p = AvancarTitulo();
    // A group is a due day with the orders by due date, otherwise a client.
    const bool mudouGrupo = OrdemPorVencimento() ? p.mudouData || p.mudouEscrit : p.mudouCliente || p.mudouEscrit;
    primeiraDoGrupo = mudouGrupo;
    if (!(p.mudouEscrit || mudouGrupo || p.fim))
      continue;

    ImprimirTotal(14, OrdemPorVencimento() ? "Total do dia:" : "Total do Cliente:", grupo);
    mes.Acumular(grupo);
    grupo.Zerar();
    ImprimirQuebras(14, p, mes, escritorio);
  }
}

} // namespace nrw
