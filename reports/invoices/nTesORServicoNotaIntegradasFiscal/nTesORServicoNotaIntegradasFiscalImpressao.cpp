// Printing the model: one line per invoice with the office's total, or each
// invoice with its items and value lines, then the office's summary of
// services and taxes. Every office ends with a page end, numbering going on.
#include "nTesORServicoNotaIntegradasFiscal.h"

#include "data/TextHelpers.h"
#include "engine/Report.h"
#include "rtl/Rtl.h"

namespace nrw {

namespace {
const char *const kMascara = "##,###,##0.00";
} // namespace

void TnTesORServicoNotaIntegradasFiscal::ImprimirEscritorios(const TRepEscritArray &escritorios) {
  const bool umaLinha = FTipo == "1";
  for (const auto &escrit : escritorios) {
    TRepResumoMovimentacaoServicos servicos, impostos;
    RepParam("pCodigoEscrit", FormatFloat("0000", escrit->CodigoEscrit));
    RepParam("pNomeEscrit", escrit->NomeEscrit);
    for (const auto &nota : escrit->ServicoNotaArray) {
      RepParam("pNumeroNS", IntToStr(nota->NumeroNS));
      RepParam("pCodigoCliente", IntToStr(nota->CodigoCliente));
      RepParam("pRazaoSocialCliente", nota->RazaoSocialCliente);
      RepParam("pDataEmissaoNS", FormatDateTime("dd/MM/yyyy", nota->DataEmissao));
      // A term invoice without a receivable has no due date: it prints blank.
      RepParam("pDataVcto", FormatDateTime("dd/MM/yyyy", nota->DataVcto));
      RepParam("pPeriodoNota", nota->PeriodoNota);
      RepParam("pDescrCaixaConta", nota->DescrCaixaConta);
      if (umaLinha) {
        // A cancelled invoice is worth nothing, as in the detailed layout.
        RepParam("pValorLiquido", FormatFloat(kMascara, nota->Cancelada ? 0 : nota->ValorBruto));
        RepPrintSection(12);
      } else {
        ImprimirNotaDetalhada(*nota, servicos, impostos);
      }
    }
    if (umaLinha) {
      RepParam("pValorTotal", FormatFloat(kMascara, escrit->CalcularValorTotal()));
      RepPrintSection(16);
    } else {
      Report->SetOnAfterSection({});
      ImprimirResumoMovimentacao(servicos, impostos);
      Report->SetOnAfterSection(TnOnAfterSection::Of(this, &TnTesORServicoNotaIntegradasFiscal::CabecalhoPagina));
    }
    Report->SetCSLIsPageEnd(true);
  }
}

// A cancelled invoice prints only its "Nota Cancelada" line and adds nothing
// to the summaries.
void TnTesORServicoNotaIntegradasFiscal::ImprimirNotaDetalhada(const TRepServicoNota &nota,
                                                               TRepResumoMovimentacaoServicos &servicos,
                                                               TRepResumoMovimentacaoServicos &impostos) {
  RepPrintSection(9);
  if (nota.Cancelada) {
    RepParam("pCodigoServicoEscrit", "");
    RepParam("pDescrServicoEscrit", "Nota Cancelada");
    RepParam("pQtd", "");
    RepParam("pValorUnit", "");
    RepParam("pValorTotal", FormatFloat(kMascara, 0));
    RepPrintSection(10);
  } else {
    for (const auto &item : nota.ServicoNotaItemArray) {
      const std::string codigo = IntToStr(item->CodigoServicoEscrit);
      RepParam("pCodigoServicoEscrit", codigo);
      RepParam("pDescrServicoEscrit", item->DescrServicoEscrit);
      RepParam("pQtd", FormatQuantidade(item->Qtd));
      RepParam("pValorUnit", FormatFloat(kMascara, item->ValorUnit));
      RepParam("pValorTotal", FormatFloat(kMascara, item->ValorTotal));
      RepPrintSection(10);
      servicos.AddOuIncrementarServicoResumo(codigo, item->DescrServicoEscrit, item->Qtd,
                                             item->TipoServico < 0 ? -item->ValorTotal : item->ValorTotal);
    }
    impostos.AddOuIncrementarServicoResumo("IRRF", "IRRF", 1, nota.ValorIRRF);
    impostos.AddOuIncrementarServicoResumo("CSLL", "CSLL", 1, nota.ValorCSLL);
    impostos.AddOuIncrementarServicoResumo("PIS", "PIS", 1, nota.ValorPIS);
    impostos.AddOuIncrementarServicoResumo("COFI", "COFINS", 1, nota.ValorCofins);
    impostos.AddOuIncrementarServicoResumo("INSS", "INSS", 1, nota.ValorINSS);
    impostos.AddOuIncrementarServicoResumo("RET", "ISS Retido", 1, nota.ValorISSRetido);
    ImprimirImpostoComoItem(nota.ValorIRRF, "IRRF");
    ImprimirImpostoComoItem(nota.ValorCSLL, "CSLL");
    ImprimirImpostoComoItem(nota.ValorPIS, "PIS");
    ImprimirImpostoComoItem(nota.ValorCofins, "COFINS");
    ImprimirImpostoComoItem(nota.ValorINSS, "INSS");
    ImprimirImpostoComoItem(nota.ValorISSRetido, "ISS Retido");
    // The gross value, not the net one the invoice list ends with: the caption says which.
    ImprimirImpostoComoItem(nota.ValorBruto, "Total da Nota", "Valor Bruto da Nota");
  }
  if (Report->DllCanPrintSection(15))
    RepPrintSection(15);
}

void TnTesORServicoNotaIntegradasFiscal::ImprimirImpostoComoItem(double _AValorImposto,
                                                                 const std::string &_ADescricaoImposto,
                                                                 const std::string &_ALegenda) {
  if (_AValorImposto == 0)
    return;
  RepParam("pCodigoServicoEscrit", Copy(_ADescricaoImposto, 1, 4));
  RepParam("pDescrServicoEscrit", _ALegenda.empty() ? Format("Valor do %s", {_ADescricaoImposto}) : _ALegenda);
  RepParam("pQtd", "");
  RepParam("pValorUnit", "");
  RepParam("pValorTotal", FormatFloat(kMascara, _AValorImposto));
  RepPrintSection(10);
}

// Services, then taxes, in insertion order; "Total Geral" is the services
// less the taxes withheld, which print subtracted: the column adds up to it.
void TnTesORServicoNotaIntegradasFiscal::ImprimirResumoMovimentacao(
    const TRepResumoMovimentacaoServicos &_ARepResumoMovimentacaoServicos,
    const TRepResumoMovimentacaoServicos &_ARepResumoMovimentacaoImpostos) {
  Report->SetCSLIsPageEnd(true);
  RepPrintSection(13);
  double total = 0;
  auto imprimir = [this, &total](const TRepServicoResumo &linha, double valor) {
    RepParam("pCodigoServicoEscrit", linha.Identificador);
    RepParam("pDescrServicoEscrit", linha.Descricao);
    RepParam("pQtd", FormatQuantidade(linha.Qtde));
    RepParam("pValorTotal", FormatFloat(kMascara, valor));
    RepPrintSection(14);
    total += valor;
  };
  for (const auto &linha : _ARepResumoMovimentacaoServicos.RepServicoResumoArray)
    imprimir(*linha, linha->ValorTotal);
  for (const auto &linha : _ARepResumoMovimentacaoImpostos.RepServicoResumoArray)
    imprimir(*linha, -linha->ValorTotal);
  RepParam("pCodigoServicoEscrit", "TOT");
  RepParam("pDescrServicoEscrit", "Total Geral");
  RepParam("pQtd", "");
  RepParam("pValorTotal", FormatFloat(kMascara, total));
  RepPrintSection(14);
}

void TnTesORServicoNotaIntegradasFiscal::CabecalhoPagina(TObject *, int _ASection) {
  if (_ASection == 1)
    RepPrintSection(FTipo == "1" ? 11 : 8);
}

} // namespace nrw
