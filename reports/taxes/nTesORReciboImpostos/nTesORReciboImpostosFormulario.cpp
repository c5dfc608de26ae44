// The receipt forms of one company: the head, one line per obligation, a
// full form closed with "***" before the next one opens, filler lines on the
// last form and the foot with the company's total.
#include "nTesORReciboImpostos.h"

#include "app/Queries.h"
#include "engine/Report.h"
#include "rtl/Rtl.h"
#include "suite/DescricaoTipoInscricao.h"

namespace nrw {

namespace {

const char *const kMascara = "##,###,##0.00";

// Sections of the definition.
constexpr int kCabecalho = 8;
constexpr int kLinha = 9;
constexpr int kRodape = 10;
constexpr int kLinhaEmBranco = 11;

} // namespace

std::string TnTesORReciboImpostos::Texto(int ix) const { return curImpostos->Fields(ix)->AsString(); }

void TnTesORReciboImpostos::ImprimirRecibo(int codigoEmpresa) {
  AbrirImpostos(codigoEmpresa);
  // The head comes from the first row in the statement's order (the lowest
  // establishment), whatever order the previous receipt's lines took.
  curImpostos->SetIndexFieldNames("");
  curImpostos->First();
  if (curImpostos->IsEmpty())
    return;
  AbrirMunicipio();
  PreencherDadosCliente();
  RepPrintSection(kCabecalho);

  OrdenarLinhas();
  for (curImpostos->First(); !curImpostos->Eof(); curImpostos->Next()) {
    AvisarCadastros();
    double valor = curImpostos->Fields(ixValorImposto)->AsFloat();
    if (FListarEventos)
      valor -= ValorPago(curImpostos->Fields(ixChave)->AsInteger());
    FValorTotal += valor;
    RepParam("pChave", Texto(ixChave));
    RepParam("pDescrImposto", Texto(ixDescrImposto));
    RepParam("pDataApuracao", Texto(ixDataInicial) + " à " + Texto(ixDataFinal));
    RepParam("pDataVcto", Texto(ixDataVcto));
    RepParam("pValorTotal", FormatFloat(kMascara, valor));
    ImprimirLinhaImposto();
    ++FContLinha;
  }
  for (int livres = FQuantItensNota - FContLinha; livres > 0; --livres)
    RepPrintSection(kLinhaEmBranco);
  ImprimirRodape(FormatFloat(kMascara, FValorTotal));
  FValorTotal = 0;
  FContLinha = 0;
}

void TnTesORReciboImpostos::OrdenarLinhas() {
  switch (FOrdenacao) {
  case 0:
    curImpostos->SetIndexFieldNames("DataVctoImposto");
    break;
  case 1:
    curImpostos->SetIndexFieldNames("DescrImposto");
    break;
  case 2:
    curImpostos->SetIndexFieldNames("ValorImposto");
    break;
  default:
    break; // -1 and any other value: the statement's order
  }
}

void TnTesORReciboImpostos::ImprimirLinhaImposto() {
  if (FContLinha >= FQuantItensNota) {
    // The form is full: its foot, then the next form's head with the same data.
    FContLinha = 0;
    ImprimirRodape("***");
    RepPrintSection(kCabecalho);
  }
  RepPrintSection(kLinha);
}

void TnTesORReciboImpostos::ImprimirRodape(const std::string &valorTotalGeral) {
  RepParam("pValorTotalGeral", valorTotalGeral);
  RepParam("pData", FImprimirData ? DateToStr(Date()) : "_____/______/______");
  RepPrintSection(kRodape);
}

void TnTesORReciboImpostos::PreencherDadosCliente() {
  RepParam("pRazaoSocialCliente", Texto(ixCodigoEmpresa) + " " + Texto(ixNomeEstab));
  RepParam("pEnderCliente", Texto(ixEndereco));
  RepParam("pLogradCliente", Texto(ixLograd));
  RepParam("pComplEnderCliente", Texto(ixComplEnder));
  RepParam("pNumEnderCliente", Texto(ixNumEnder));
  RepParam("pBairroCliente", Texto(ixBairroEnder));
  RepParam("pNomeMunicCliente",
           curMunicCliente->IsEmpty() ? "" : curMunicCliente->Fields(ixNomeMunicCliente)->AsString());
  RepParam("pSiglaEstadoCliente", Texto(ixSiglaEstado));
  RepParam("pDDDFoneCliente", Texto(ixDDDFone));
  RepParam("pNumeroFoneCliente", Texto(ixNumeroFone));
  RepParam("pEmailCliente", Texto(ixEmail));
  RepParam("pCEPCliente", Texto(ixCepEnder));
  RepParam("pInscrEstadCliente", Texto(ixInscrEstad));
  RepParam("pInscrFederalCliente", Texto(ixInscrFederal));
  // An unknown registration type prints no text rather than ending the run.
  RepParam("pTipoInscrFederalCliente", DescricaoTipoInscricao(curImpostos->Fields(ixTipoInscr)->AsInteger()));
  RepParam("pEnderCompletoCliente", MontarEnderecoCompleto());
  RepParam("pDDNumeroFoneCliente", MontarTelefone());
}

std::string TnTesORReciboImpostos::MontarEnderecoCompleto() const {
  std::string endereco;
  const std::string lograd = Texto(ixLograd);
  if (!Trim(lograd).empty())
    endereco += lograd + " ";
  const std::string rua = Texto(ixEndereco);
  if (!Trim(rua).empty())
    endereco += rua;
  const std::string numero = Texto(ixNumEnder);
  endereco += Trim(numero).empty() ? " S/N " : " " + numero;
  const std::string complemento = Texto(ixComplEnder);
  if (!Trim(complemento).empty())
    endereco += " - " + complemento;
  return endereco;
}

std::string TnTesORReciboImpostos::MontarTelefone() const {
  const std::string ddd = Texto(ixDDDFone);
  return (Trim(ddd).empty() ? "" : "(" + ddd + ")") + Texto(ixNumeroFone);
}

} // namespace nrw
