// The statements: one per row of the month table in its order, the head on a
// change of office or client, titles and images by kind, the month lines and
// the foot; a PIS/COFINS/CSLL statement takes in the rows of the same office
// and client that follow it. Each statement ends its page.
#include "nTesORInformeRendimento.h"

#include "app/Queries.h"
#include "data/TextHelpers.h"
#include "engine/Report.h"
#include "rtl/Rtl.h"

namespace nrw {

namespace {

constexpr int kIRRF = 1708;

bool EhPISCOFINSCSLL(int imposto) { return imposto == 5952 || imposto == 5960 || imposto == 5979 || imposto == 5987; }

const char *const kSocio = "select S.TipoInscr, S.InscrFederal from CfgEmpresaCad CEG join Socio S on "
                           "CEG.CodigoEmpresa = S.CodigoEmpresa and CEG.SOCIORESPCNPJ = S.CodigoSocio  where "
                           "CEG.CodigoEmpresa = :pCodigoEmpresa";

} // namespace

void TnTesORInformeRendimento::ImprimirInformes() {
  RepParam("pDataEmissao", DateToStr(Date()));
  const int total = cdsInforme->RecordCount();
  int contador = 0;
  int ultEscrit = -1, ultCliente = -1, ultImposto = 0;
  cdsInforme->First();
  while (!cdsInforme->Eof()) {
    if (ixInfEscrit->AsInteger() != ultEscrit || ixInfCliente->AsInteger() != ultCliente)
      PreencherCabecalho();
    const int imposto = ixInfImposto->AsInteger();
    if (imposto == kIRRF) {
      TitulosIRRF();
      if (DeveImprimir()) {
        RepPrintSection(8);
        RepPrintSection(9);
        ImprimirLinhasIRRF();
        ImprimirRodape("Dispensada a Assinatura - IN/SRF 119/2000", "119/2000");
      }
    } else if (EhPISCOFINSCSLL(imposto)) {
      TitulosPISCOFINSCSLL();
      if (DeveImprimir()) {
        RepPrintSection(8);
        RepPrintSection(13);
        ImprimirLinhasPISCOFINSCSLL();
        ImprimirRodape("Dispensada a Assinatura - IN/SRF 459/2004", "459/2004");
      }
    }
    // A stop request is not taken: the statements are printed whole.
    Report->CSLShowProgress(++contador, total);
    ultEscrit = ixInfEscrit->AsInteger();
    ultCliente = ixInfCliente->AsInteger();
    ultImposto = ixInfImposto->AsInteger();
    cdsInforme->Next();
    if (!cdsInforme->Eof() && (ixInfEscrit->AsInteger() != ultEscrit || ixInfCliente->AsInteger() != ultCliente ||
                               ixInfImposto->AsInteger() != ultImposto))
      RepEndOfPage(true);
  }
}

// The paying client, and the office's company as the recipient: its partner's
// registration for a registration of type 3.
void TnTesORInformeRendimento::PreencherCabecalho() {
  RepParam("pNomeOutEmp", ixInfNome->AsString());
  RepParam("pInscrFedOutEmp", ixInfInscricao->AsString());
  // An office without its company row must not show the previous office's company.
  RepParam("pInscrFed", std::string());
  RepParam("pNomeEmpresa", std::string());
  RepParam("R19", std::string());
  if (!curEmpresa->FindKey({Variant(ixInfEscrit->AsInteger())})) {
    Report->MsgMensagem(tmAviso, "A Empresa não está configurada corretamente no escritório!");
    return;
  }
  if (ixEmpTipoInscr->AsInteger() == 3) {
    const Variant empresa = ixEmpCodigoEmpresa->Value();
    if (!curSocio)
      curSocio = ExecutarSQL(kSocio, empresa);
    else
      RefreshSQL(curSocio.get(), empresa, true);
    curSocio->First();
    RepParam("pInscrFed", curSocio->IsEmpty() ? std::string() : curSocio->Fields(1)->AsString());
  } else {
    RepParam("pInscrFed", ixEmpInscrFederal->AsString());
  }
  RepParam("pNomeEmpresa", ixEmpNomeEmpresa->AsString());
  RepParam("R19", ixEmpNomeCont->AsString());
}

void TnTesORInformeRendimento::TitulosIRRF() {
  RepParam("pLinha1", "COMPROVANTE ANUAL DE RENDIMENTOS PAGOS");
  RepParam("pLinha2", "OU CREDITADOS E DE RETENÇÃO DE IMPOSTO DE");
  RepParam("pLinha3", "RENDA NA FONTE - PESSOA JURÍDICA");
  RepParam("pLinha4", "Ano-Calendário: " + IntToStr(FAno));
  RepParam("pTitulo2", "2. PESSOA JURÍDICA BENEFICIÁRIA DOS RENDIMENTOS");
  RepParam("pTitulo3", "3. RENDIMENTO E IMPOSTO RETIDO NA FONTE");
  Report->RepObjProperty("ImagemVelha", "Enabled", Variant(true));
  Report->RepObjProperty("ImagemNovo", "Enabled", Variant(false));
}

void TnTesORInformeRendimento::TitulosPISCOFINSCSLL() {
  RepParam("pLinha1", "COMPROVANTE ANUAL DE RETENÇÃO DE CSLL,");
  RepParam("pLinha2", "Cofins e PIS/Pasep (Lei nº 10.833, de 2003, art. 30)");
  RepParam("pLinha3", "Ano-Calendário: " + IntToStr(FAno));
  RepParam("pLinha4", std::string());
  RepParam("pTitulo2", "2. PESSOA JURÍDICA FORNECEDORA DE SERVIÇO");
  RepParam("pTitulo3", "3. RELAÇÃO DE PAGAMENTOS E RETENÇÕES");
  Report->RepObjProperty("ImagemVelha", "Enabled", Variant(false));
  Report->RepObjProperty("ImagemNovo", "Enabled", Variant(true));
}

double TnTesORInformeRendimento::SomaValores() const {
  double soma = 0;
  for (int mes = 1; mes <= 12; ++mes)
    soma += ixInfValor[mes]->AsFloat();
  return soma;
}

// 1: only a statement with withheld values; 2: all; anything else: none.
bool TnTesORInformeRendimento::DeveImprimir() const { return (FGerar == 1 && SomaValores() > 0) || FGerar == 2; }

// A month whose base is 0 prints no line, whatever its value.
void TnTesORInformeRendimento::ImprimirMeses(int secao) {
  const std::string imposto = ixInfImposto->AsString();
  for (int mes = 1; mes <= 12; ++mes) {
    const double base = ixInfBase[mes]->AsFloat();
    if (!(base > 0))
      continue;
    RepParam("R5", Capitalize(FormatDateTime("mmm", EncodeDate(FAno, mes, 1))));
    RepParam("R6", imposto);
    RepParam("R8", FormatFloat("#,##0.00", base));
    RepParam("R7", FormatFloat("#,##0.00", ixInfValor[mes]->AsFloat()));
    RepPrintSection(secao);
  }
}

void TnTesORInformeRendimento::ImprimirLinhasIRRF() { ImprimirMeses(10); }

// The current row's months, then those of the following rows of the same
// office and client with a PIS/COFINS/CSLL code, whatever their values. The
// last row taken in stays current; at the end of the table, the last row.
void TnTesORInformeRendimento::ImprimirLinhasPISCOFINSCSLL() {
  ImprimirMeses(14);
  for (;;) {
    const int escritorio = ixInfEscrit->AsInteger();
    const int cliente = ixInfCliente->AsInteger();
    cdsInforme->Next();
    if (cdsInforme->Eof())
      return;
    if (ixInfEscrit->AsInteger() != escritorio || ixInfCliente->AsInteger() != cliente ||
        !EhPISCOFINSCSLL(ixInfImposto->AsInteger())) {
      cdsInforme->Prior();
      return;
    }
    ImprimirMeses(14);
  }
}

void TnTesORInformeRendimento::ImprimirRodape(const char *mensagemAss, const char *numeroLei) {
  RepPrintSection(11);
  RepParam("pMensagenAss", FDispensarAss == 1 ? std::string(mensagemAss) : std::string());
  RepParam("pNumeroLei", numeroLei);
  RepPrintSection(12);
}

} // namespace nrw
