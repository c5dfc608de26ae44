// The month table: one row per office, client and tax code with the base and
// the withheld value of each month, filled by the IRRF rows and then by the
// PIS/COFINS/CSLL rows, and its order for printing.
#include "nTesORInformeRendimento.h"

#include <algorithm>

#include "engine/Report.h"
#include "rtl/Rtl.h"
#include "suite/Rateio.h"

namespace nrw {

namespace {

std::string Mes(int mes) { return FormatFloat("00", mes); }

// The largest of the three bases; COFINS wins a tie with PIS.
double MaiorBase(double pis, double cofins, double csll) {
  double base = cofins >= pis ? cofins : pis;
  if (csll > base)
    base = csll;
  return base;
}

} // namespace

// The office's settings row, searched again only when the office changes (the
// rows come by office).
bool TnTesORInformeRendimento::AcharEscritorio(int escritorio, int &ultimo, bool &achou) {
  if (achou && escritorio == ultimo)
    return true;
  ultimo = escritorio;
  achou = curCfgEscritorio->FindKey({Variant(escritorio)});
  return achou;
}

void TnTesORInformeRendimento::CriarAcumulador() {
  auto ds = std::make_unique<TnClientDataSet>();
  TFieldDefs &defs = ds->FieldDefs();
  defs.Add("CODIGOESCRIT", ftInteger);
  defs.Add("CODIGOCLIENTE", ftInteger);
  defs.Add("CODIGOIMPOSTO", ftInteger);
  defs.Add("NOMECLIENTE", ftString, 50);
  defs.Add("INSCRFEDERAL", ftString, 20);
  for (int mes = 1; mes <= 12; ++mes) {
    defs.Add("BASEIMP" + Mes(mes), ftFloat);
    defs.Add("VALORIMP" + Mes(mes), ftFloat);
  }
  ds->CreateDataSet();
  ds->SetLogChanges(false);
  ixInfEscrit = ds->FieldByName("CODIGOESCRIT");
  ixInfCliente = ds->FieldByName("CODIGOCLIENTE");
  ixInfImposto = ds->FieldByName("CODIGOIMPOSTO");
  ixInfNome = ds->FieldByName("NOMECLIENTE");
  ixInfInscricao = ds->FieldByName("INSCRFEDERAL");
  for (int mes = 1; mes <= 12; ++mes) {
    ixInfBase[mes] = ds->FieldByName("BASEIMP" + Mes(mes));
    ixInfValor[mes] = ds->FieldByName("VALORIMP" + Mes(mes));
  }
  cdsInforme = std::move(ds);
}

// Appending and editing a data set row per invoice copies the whole row each
// time: the sums are kept plain and the rows made once, in the order they
// were found.
void TnTesORInformeRendimento::FecharAcumulador() {
  for (const LinhaInforme &l : linhasInforme) {
    cdsInforme->Append();
    ixInfEscrit->SetAsInteger(l.escritorio);
    ixInfCliente->SetAsInteger(l.cliente);
    ixInfImposto->SetAsInteger(l.imposto);
    // The field's size cuts a longer name to 50 characters.
    ixInfNome->SetAsString(l.nome);
    ixInfInscricao->SetAsString(l.inscricao);
    for (int mes = 1; mes <= 12; ++mes) {
      ixInfBase[mes]->SetAsFloat(l.base[mes]);
      ixInfValor[mes]->SetAsFloat(l.valor[mes]);
    }
    cdsInforme->Post();
  }
}

void TnTesORInformeRendimento::DadosCliente(int cliente, std::string &nome, std::string &inscricao) const {
  if (curCliente->FindKey({Variant(cliente)})) {
    nome = ixCliRazaoSocial->AsString();
    inscricao = ixCliInscrFederal->AsString();
  } else {
    nome.clear();
    inscricao.clear();
  }
}

TnTesORInformeRendimento::LinhaInforme &TnTesORInformeRendimento::LocalizarAcumulador(int escritorio, int cliente,
                                                                                      int imposto) {
  // The invoices come by office and client: mostly the row is the last one.
  if (!linhasInforme.empty()) {
    LinhaInforme &ultima = linhasInforme.back();
    if (ultima.imposto == imposto && ultima.cliente == cliente && ultima.escritorio == escritorio)
      return ultima;
  }
  const auto [it, nova] = posicaoInforme.try_emplace({escritorio, cliente, imposto}, linhasInforme.size());
  if (!nova)
    return linhasInforme[it->second];
  LinhaInforme &l = linhasInforme.emplace_back();
  l.escritorio = escritorio;
  l.cliente = cliente;
  l.imposto = imposto;
  DadosCliente(cliente, l.nome, l.inscricao);
  return l;
}

void TnTesORInformeRendimento::RepartirNotas(TnClientDataSet &ds, int opcao, std::initializer_list<const char *> nomes,
                                             const Montantes &montantes, const Somar &somar) {
  TField *escrit = ds.FieldByName("CodigoEscrit"), *cliente = ds.FieldByName("CodigoCliente"),
         *data = ds.FieldByName("Data");
  std::vector<TField *> colunas;
  for (const char *nome : nomes)
    colunas.push_back(ds.FieldByName(nome));
  std::vector<double> lidos(colunas.size()), valores;
  auto lerValores = [&] {
    for (size_t k = 0; k < colunas.size(); ++k)
      lidos[k] = colunas[k]->AsFloat();
    montantes(lidos, valores);
  };
  montantes(lidos, valores); // how many there are
  const size_t n = valores.size();
  std::vector<double> partes(n);
  if (opcao == 1) {
    for (ds.First(); !ds.Eof(); ds.Next()) {
      lerValores();
      somar(escrit->AsInteger(), cliente->AsInteger(), MonthOf(data->AsDateTime()), valores.data());
    }
    return;
  }

  TField *serie = ds.FieldByName("SerieNS"), *numero = ds.FieldByName("NumeroNS"),
         *documento = ds.FieldByName("NumeroDctoCR"), *valorCR = ds.FieldByName("ValorCR"),
         *noPeriodo = ds.FieldByName("NoPeriodo");
  struct Parcela {
    int mes;
    bool noPeriodo;
  };
  std::vector<Parcela> parcelas;
  std::vector<double> pesos;
  std::vector<std::vector<double>> porColuna(n);
  ds.First();
  while (!ds.Eof()) {
    const int escritorio = escrit->AsInteger(), codigoCliente = cliente->AsInteger();
    lerValores();
    if (documento->IsNull()) { // a cash invoice
      somar(escritorio, codigoCliente, MonthOf(data->AsDateTime()), valores.data());
      ds.Next();
      continue;
    }
    // A term invoice's receivables follow one another.
    const std::string serieNota = serie->AsString();
    const int numeroNota = numero->AsInteger();
    parcelas.clear();
    pesos.clear();
    for (; !ds.Eof() && !documento->IsNull() && escrit->AsInteger() == escritorio &&
           numero->AsInteger() == numeroNota && serie->AsString() == serieNota;
         ds.Next()) {
      parcelas.push_back({MonthOf(data->AsDateTime()), noPeriodo->AsInteger() == 1});
      pesos.push_back(valorCR->AsFloat());
    }
    // Each receivable's share of each of the invoice's amounts (its value
    // over theirs, or an equal part when they sum to 0) to the cent, the
    // cents left going to the largest remainders, the earlier due first on a
    // tie: the shares add up to the invoice.
    for (size_t k = 0; k < n; ++k)
      porColuna[k] = Repartir(valores[k], pesos);
    for (size_t j = 0; j < parcelas.size(); ++j) {
      if (!parcelas[j].noPeriodo)
        continue;
      for (size_t k = 0; k < n; ++k)
        partes[k] = porColuna[k][j];
      somar(escritorio, codigoCliente, parcelas[j].mes, partes.data());
    }
  }
}

void TnTesORInformeRendimento::AcumularIRRF() {
  int ultimo = 0;
  bool achou = false;
  RepartirNotas(
      *curIRRF, FVencimentoIRRF, {"BaseIRRF", "ValorIRRF"},
      [](const std::vector<double> &colunas, std::vector<double> &montantes) { montantes = colunas; },
      [&](int escritorio, int cliente, int mes, const double *v) {
        int imposto = 0;
        if (!AcharEscritorio(escritorio, ultimo, achou))
          Report->MsgMensagem(tmAviso, "Código Imposto IRRF não encontrado!");
        else
          imposto = ixCfgImpostoIRRF->AsInteger();
        if (imposto != 0)
          LocalizarAcumulador(escritorio, cliente, imposto).SomarMes(mes, v[0], v[1]);
      });
}

void TnTesORInformeRendimento::AcumularPISCOFINSCSLL() {
  int ultimo = 0;
  bool achou = false;
  // The combined code's base and value are amounts of their own, shared out
  // whole: the three taxes' shares, each rounded by itself, would put their
  // cents together on one receivable.
  RepartirNotas(
      *curPISCOFINSCSLL, FVencimentoPISCOFINSCSLL,
      {"BasePIS", "ValorPIS", "BaseCOFINS", "ValorCOFINS", "BaseCSLL", "ValorCSLL"},
      [](const std::vector<double> &c, std::vector<double> &montantes) {
        montantes.assign(c.begin(), c.end());
        montantes.push_back(MaiorBase(c[0], c[2], c[4]));
        montantes.push_back(c[1] + c[3] + c[5]);
      },
      [&](int escritorio, int cliente, int mes, const double *v) {
        int combinado = 0, pis = 0, cofins = 0, csll = 0;
        if (!AcharEscritorio(escritorio, ultimo, achou)) {
          Report->MsgMensagem(tmAviso, "Escritório não encontrado!");
        } else if (!ixCfgImpostoPISCOFINSCSLL->IsNull()) {
          // A combined code, even 0, leaves the separate codes unused.
          combinado = ixCfgImpostoPISCOFINSCSLL->AsInteger();
        } else {
          pis = ixCfgImpostoPIS->AsInteger();
          cofins = ixCfgImpostoCOFINS->AsInteger();
          csll = ixCfgImpostoCSLL->AsInteger();
        }
        const double bPIS = v[0], vPIS = v[1], bCOFINS = v[2], vCOFINS = v[3], bCSLL = v[4], vCSLL = v[5];
        if (combinado != 0)
          LocalizarAcumulador(escritorio, cliente, combinado).SomarMes(mes, v[6], v[7]);
        if (pis != 0)
          LocalizarAcumulador(escritorio, cliente, pis).SomarMes(mes, bPIS, vPIS);
        if (cofins != 0)
          LocalizarAcumulador(escritorio, cliente, cofins).SomarMes(mes, bCOFINS, vCOFINS);
        if (csll != 0)
          LocalizarAcumulador(escritorio, cliente, csll).SomarMes(mes, bCSLL, vCSLL);
      });
}

// Rows with equal keys keep the order they were added in, so the PIS, COFINS
// and CSLL rows of one office and client stay together under every order.
void TnTesORInformeRendimento::Ordenar() {
  switch (FOrdenar) {
  case 1:
    cdsInforme->SetIndexFieldNames("CodigoEscrit;CodigoCliente");
    break;
  case 2:
    cdsInforme->SetIndexFieldNames("CodigoEscrit;CodigoCliente;NomeCliente");
    break;
  case 3:
    cdsInforme->SetIndexFieldNames("CodigoCliente;NomeCliente");
    break;
  case 4:
    cdsInforme->SetIndexFieldNames("CodigoEscrit;NomeCliente");
    break;
  default:
    cdsInforme->SetIndexFieldNames("");
    break;
  }
  curEmpresa->SetIndexFieldNames("CodigoEscrit");
}

} // namespace nrw
