// The language registry: the two-letter codes, the default language of the process and the name
// tables that the date names, the number speller and the language query read.
#include "tarvo/languages.h"

#include "tarvo/latin1.h"

#include <cstdlib>
#include <cstring>

// This separate declaration gives LANG_INDEX C linkage and the export marking, so the definition
// below inherits both and the symbol keeps its plain name although the name tables live in
// namespace tarvo. Initialising the variable inside a one-line extern "C" declaration would make
// it both extern and initialised, which compilers such as GCC warn about.
extern "C" TARVO_EXPORT const char* LANG_INDEX;
// Each entry is two lower-case letters or digits plus a dash, so code i starts at offset 3 * i:
// "uk" at 0, "de" at 3, "fr" at 6, "w2" at 84. That i is also the row of the language in DOW,
// DOWSHORT and MONTH, and row i + 1 in NUM, so order matters: a new code goes in at the same
// position as its rows in all four tables. The dash keeps two letters from matching across
// neighbours; without it "kd" would be found inside "ukde". "us" is deliberately absent and is
// handled in decode_language.
const char* LANG_INDEX =
    "uk-de-fr-it-es-pt-nl-no-se-dk-fi-hu-ie-ee-is-al-va-v1-c1-s1-s2-w1-b1-b2-n1-za-fo-lu-w2-";

namespace tarvo {

// long weekday names, Sunday first, one row per language
const char* const DOW[] = {
    L1(u8"Sunday"), L1(u8"Monday"), L1(u8"Tuesday"), L1(u8"Wednesday"), L1(u8"Thursday"), L1(u8"Friday"), L1(u8"Saturday"),
    L1(u8"Sonntag"), L1(u8"Montag"), L1(u8"Dienstag"), L1(u8"Mittwoch"), L1(u8"Donnerstag"), L1(u8"Freitag"), L1(u8"Samstag"),
    L1(u8"Dimanche"), L1(u8"Lundi"), L1(u8"Mardi"), L1(u8"Mercredi"), L1(u8"Jeudi"), L1(u8"Vendredi"), L1(u8"Samedi"),
    L1(u8"Domenica"), L1(u8"Lunedì"), L1(u8"Martedì"), L1(u8"Mercoledì"), L1(u8"Giovedì"), L1(u8"Venerdì"), L1(u8"Sabato"),
    L1(u8"Domingo"), L1(u8"Lunes"), L1(u8"Martes"), L1(u8"Miércoles"), L1(u8"Jueves"), L1(u8"Viernes"), L1(u8"Sábado"),
    L1(u8"Domingo"), L1(u8"Segunda-feira"), L1(u8"Terça-feira"), L1(u8"Quarta-feira"), L1(u8"Quinta-feira"), L1(u8"Sexta-feira"), L1(u8"Sábado"),
    L1(u8"Zondag"), L1(u8"Maandag"), L1(u8"Dinsdag"), L1(u8"Woensdag"), L1(u8"Donderdag"), L1(u8"Vrijdag"), L1(u8"Zaterdag"),
    L1(u8"Søndag"), L1(u8"Mandag"), L1(u8"Tirsdag"), L1(u8"Onsdag"), L1(u8"Torsdag"), L1(u8"Fredag"), L1(u8"Lørdag"),
    L1(u8"Söndag"), L1(u8"Måndag"), L1(u8"Tisdag"), L1(u8"Onsdag"), L1(u8"Torsdag"), L1(u8"Fredag"), L1(u8"Lördag"),
    L1(u8"Søndag"), L1(u8"Mandag"), L1(u8"Tirsdag"), L1(u8"Onsdag"), L1(u8"Torsdag"), L1(u8"Fredag"), L1(u8"Lørdag"),
    L1(u8"Sunnuntai"), L1(u8"Maanantai"), L1(u8"Tiistai"), L1(u8"Keskiviikko"), L1(u8"Torstai"), L1(u8"Perjantai"), L1(u8"Lauantai"),
    L1(u8"Vasárnap"), L1(u8"Hétfõ"), L1(u8"Kedd"), L1(u8"Szerda"), L1(u8"Csütörtök"), L1(u8"Péntek"), L1(u8"Szombat"),
    L1(u8"Dé Domhnaigh"), L1(u8"Dé Luain"), L1(u8"Dé Máirt"), L1(u8"Dé Céadaoin"), L1(u8"Déardaoin"), L1(u8"Dé hAoine"), L1(u8"Dé Sathairn"),
    L1(u8"Pühapäev"), L1(u8"Esmaspäev"), L1(u8"Teisipäev"), L1(u8"Kolmapäev"), L1(u8"Neljapäev"), L1(u8"Reede"), L1(u8"Laupäev"),
    L1(u8"Sunnudagur"), L1(u8"Mánudagur"), L1(u8"Þriðjudagur"), L1(u8"Miðvikudagur"), L1(u8"Fimmtudagur"), L1(u8"Föstudagur"), L1(u8"Laugardagur"),
    L1(u8"e diel"), L1(u8"e hënë"), L1(u8"e martë"), L1(u8"e mërkurë"), L1(u8"e enjte"), L1(u8"e premte"), L1(u8"e shtunë"),
    L1(u8"Dies Solis"), L1(u8"Dies Lunae"), L1(u8"Dies Martis"), L1(u8"Dies Mercurii"), L1(u8"Dies Jovis"), L1(u8"Dies Veneris"), L1(u8"Dies Saturni"),
    L1(u8"Dominica"), L1(u8"Feria Secunda"), L1(u8"Feria Tertia"), L1(u8"Feria Quarta"), L1(u8"Feria Quinta"), L1(u8"Feria Sexta"), L1(u8"Sabbatum"),
    L1(u8"Diumenge"), L1(u8"Dilluns"), L1(u8"Dimarts"), L1(u8"Dimecres"), L1(u8"Dijous"), L1(u8"Divendres"), L1(u8"Dissabte"),
    L1(u8"Sunday"), L1(u8"Monanday"), L1(u8"Tysday"), L1(u8"Wadensday"), L1(u8"Fuirsday"), L1(u8"Friday"), L1(u8"Seturday"),
    L1(u8"Di-Dòmhnaich"), L1(u8"Di-Luain"), L1(u8"Di-Màirt"), L1(u8"Di-Ciadain"), L1(u8"Di-Ardaoin"), L1(u8"Di-Haoine"), L1(u8"Di-Sàthairne"),
    L1(u8"Dydd Sul"), L1(u8"Dydd Llun"), L1(u8"Dydd Mawrth"), L1(u8"Dydd Mercher"), L1(u8"Dydd Iau"), L1(u8"Dydd Gwener"), L1(u8"Dydd Sadwrn"),
    L1(u8"Disul"), L1(u8"Dilun"), L1(u8"Dimeurzh"), L1(u8"Dimercher"), L1(u8"Diriaou"), L1(u8"Digwener"), L1(u8"Disadorn"),
    L1(u8"igandea"), L1(u8"astelehena"), L1(u8"asteartea"), L1(u8"asteazkena"), L1(u8"osteguna"), L1(u8"ostirala"), L1(u8"larunbata"),
    L1(u8"Sundag"), L1(u8"Mandag"), L1(u8"Tysdag"), L1(u8"Onsdag"), L1(u8"Forsdag"), L1(u8"Fredag"), L1(u8"Laurdag"),
    L1(u8"Sondag"), L1(u8"Maandag"), L1(u8"Dinsdag"), L1(u8"Woensdag"), L1(u8"Donderdag"), L1(u8"Vrydag"), L1(u8"Saterdag"),
    L1(u8"sunnudagur"), L1(u8"mánadagur"), L1(u8"týsdagur"), L1(u8"mikudagur"), L1(u8"hósdagur"), L1(u8"fríggjadagur"), L1(u8"leygardagur"),
    L1(u8"Sonndeg"), L1(u8"Méindeg"), L1(u8"Dënschdeg"), L1(u8"Mëttwoch"), L1(u8"Donneschdeg"), L1(u8"Freideg"), L1(u8"Samschdeg"),
    L1(u8"dimenge"), L1(u8"londi"), L1(u8"mårdi"), L1(u8"mierkidi"), L1(u8"djudi"), L1(u8"vénrdi"), L1(u8"semdi"),
};
// short weekday names, Sunday first
const char* const DOWSHORT[] = {
    L1(u8"Sun"), L1(u8"Mon"), L1(u8"Tue"), L1(u8"Wed"), L1(u8"Thu"), L1(u8"Fri"), L1(u8"Sat"),
    L1(u8"So."), L1(u8"Mo."), L1(u8"Di."), L1(u8"Mi."), L1(u8"Do."), L1(u8"Fr."), L1(u8"Sa."),
    L1(u8"Dim"), L1(u8"Lun"), L1(u8"Mar"), L1(u8"Mer"), L1(u8"Jeu"), L1(u8"Ven"), L1(u8"Sam"),
    L1(u8"Dom"), L1(u8"Lun"), L1(u8"Mar"), L1(u8"Mer"), L1(u8"Gio"), L1(u8"Ven"), L1(u8"Sab"),
    L1(u8"Dom"), L1(u8"Lun"), L1(u8"Mar"), L1(u8"Miér"), L1(u8"Jue"), L1(u8"Viér"), L1(u8"Sáb"),
    L1(u8"Dom"), L1(u8"2ª"), L1(u8"3ª"), L1(u8"4ª"), L1(u8"5ª"), L1(u8"6ª"), L1(u8"Sáb"),
    L1(u8"Zondag"), L1(u8"Maandag"), L1(u8"Dinsdag"), L1(u8"Woensdag"), L1(u8"Donderdag"), L1(u8"Vrijdag"), L1(u8"Zaterdag"),
    L1(u8"Søndag"), L1(u8"Mandag"), L1(u8"Tirsdag"), L1(u8"Onsdag"), L1(u8"Torsdag"), L1(u8"Fredag"), L1(u8"Lørdag"),
    L1(u8"Sö"), L1(u8"Må"), L1(u8"Ti"), L1(u8"On"), L1(u8"To"), L1(u8"Fr"), L1(u8"Lö"),
    L1(u8"Søn"), L1(u8"Man"), L1(u8"Tir"), L1(u8"Ons"), L1(u8"Tor"), L1(u8"Fre"), L1(u8"Lør"),
    L1(u8"Su"), L1(u8"Ma"), L1(u8"Ti"), L1(u8"Ke"), L1(u8"To"), L1(u8"Pe"), L1(u8"La"),
    L1(u8"Vasárnap"), L1(u8"Hétfõ"), L1(u8"Kedd"), L1(u8"Szerda"), L1(u8"Csütörtök"), L1(u8"Péntek"), L1(u8"Szombat"),
    L1(u8"Dé Domhnaigh"), L1(u8"Dé Luain"), L1(u8"Dé Máirt"), L1(u8"Dé Céadaoin"), L1(u8"Déardaoin"), L1(u8"Dé hAoine"), L1(u8"Dé Sathairn"),
    L1(u8"Pühapäev"), L1(u8"Esmaspäev"), L1(u8"Teisipäev"), L1(u8"Kolmapäev"), L1(u8"Neljapäev"), L1(u8"Reede"), L1(u8"Laupäev"),
    L1(u8"Sunnudagur"), L1(u8"Mánudagur"), L1(u8"Þriðjudagur"), L1(u8"Miðvikudagur"), L1(u8"Fimmtudagur"), L1(u8"Föstudagur"), L1(u8"Laugardagur"),
    L1(u8"e diel"), L1(u8"e hënë"), L1(u8"e martë"), L1(u8"e mërkurë"), L1(u8"e enjte"), L1(u8"e premte"), L1(u8"e shtunë"),
    L1(u8"Dies Solis"), L1(u8"Dies Lunae"), L1(u8"Dies Martis"), L1(u8"Dies Mercurii"), L1(u8"Dies Jovis"), L1(u8"Dies Veneris"), L1(u8"Dies Saturni"),
    L1(u8"Dominica"), L1(u8"Feria Secunda"), L1(u8"Feria Tertia"), L1(u8"Feria Quarta"), L1(u8"Feria Quinta"), L1(u8"Feria Sexta"), L1(u8"Sabbatum"),
    L1(u8"Diumenge"), L1(u8"Dilluns"), L1(u8"Dimarts"), L1(u8"Dimecres"), L1(u8"Dijous"), L1(u8"Divendres"), L1(u8"Dissabte"),
    L1(u8"Sunday"), L1(u8"Monanday"), L1(u8"Tysday"), L1(u8"Wadensday"), L1(u8"Fuirsday"), L1(u8"Friday"), L1(u8"Seturday"),
    L1(u8"Di-Dòmhnaich"), L1(u8"Di-Luain"), L1(u8"Di-Màirt"), L1(u8"Di-Ciadain"), L1(u8"Di-Ardaoin"), L1(u8"Di-Haoine"), L1(u8"Di-Sàthairne"),
    L1(u8"Dydd Sul"), L1(u8"Dydd Llun"), L1(u8"Dydd Mawrth"), L1(u8"Dydd Mercher"), L1(u8"Dydd Iau"), L1(u8"Dydd Gwener"), L1(u8"Dydd Sadwrn"),
    L1(u8"Disul"), L1(u8"Dilun"), L1(u8"Dimeurzh"), L1(u8"Dimercher"), L1(u8"Diriaou"), L1(u8"Digwener"), L1(u8"Disadorn"),
    L1(u8"igandea"), L1(u8"astelehena"), L1(u8"asteartea"), L1(u8"asteazkena"), L1(u8"osteguna"), L1(u8"ostirala"), L1(u8"larunbata"),
    L1(u8"Sundag"), L1(u8"Mandag"), L1(u8"Tysdag"), L1(u8"Onsdag"), L1(u8"Forsdag"), L1(u8"Fredag"), L1(u8"Laurdag"),
    L1(u8"Sondag"), L1(u8"Maandag"), L1(u8"Dinsdag"), L1(u8"Woensdag"), L1(u8"Donderdag"), L1(u8"Vrydag"), L1(u8"Saterdag"),
    L1(u8"sunnudagur"), L1(u8"mánadagur"), L1(u8"týsdagur"), L1(u8"mikudagur"), L1(u8"hósdagur"), L1(u8"fríggjadagur"), L1(u8"leygardagur"),
    L1(u8"Sonndeg"), L1(u8"Méindeg"), L1(u8"Dënschdeg"), L1(u8"Mëttwoch"), L1(u8"Donneschdeg"), L1(u8"Freideg"), L1(u8"Samschdeg"),
    L1(u8"dimenge"), L1(u8"londi"), L1(u8"mårdi"), L1(u8"mierkidi"), L1(u8"djudi"), L1(u8"vénrdi"), L1(u8"semdi"),
};
// month names, January first
const char* const MONTH[] = {
    L1(u8"January"), L1(u8"February"), L1(u8"March"), L1(u8"April"), L1(u8"May"), L1(u8"June"), L1(u8"July"), L1(u8"August"), L1(u8"September"), L1(u8"October"), L1(u8"November"), L1(u8"December"),
    L1(u8"Januar"), L1(u8"Februar"), L1(u8"März"), L1(u8"April"), L1(u8"Mai"), L1(u8"Juni"), L1(u8"Juli"), L1(u8"August"), L1(u8"September"), L1(u8"Oktober"), L1(u8"November"), L1(u8"Dezember"),
    L1(u8"Janvier"), L1(u8"Février"), L1(u8"Mars"), L1(u8"Avril"), L1(u8"Mai"), L1(u8"Juin"), L1(u8"Juillet"), L1(u8"Août"), L1(u8"Septembre"), L1(u8"Octobre"), L1(u8"Novembre"), L1(u8"Décembre"),
    L1(u8"Gennaio"), L1(u8"Febbraio"), L1(u8"Marzo"), L1(u8"Aprile"), L1(u8"Maggio"), L1(u8"Guigno"), L1(u8"Luglio"), L1(u8"Agosto"), L1(u8"Settembre"), L1(u8"Ottobre"), L1(u8"Novembre"), L1(u8"Dicembre"),
    L1(u8"Enero"), L1(u8"Febrero"), L1(u8"Marzo"), L1(u8"Abril"), L1(u8"Mayo"), L1(u8"Junio"), L1(u8"Julio"), L1(u8"Agosto"), L1(u8"Setiembre"), L1(u8"Octubre"), L1(u8"Noviembre"), L1(u8"Diciembre"),
    L1(u8"Janeiro"), L1(u8"Fevereiro"), L1(u8"Março"), L1(u8"Abril"), L1(u8"Maio"), L1(u8"Junho"), L1(u8"Julho"), L1(u8"Agosto"), L1(u8"Setembro"), L1(u8"Outubro"), L1(u8"Novembro"), L1(u8"Dezembro"),
    L1(u8"Januari"), L1(u8"Februari"), L1(u8"Maart"), L1(u8"April"), L1(u8"Mei"), L1(u8"Juni"), L1(u8"Juli"), L1(u8"Augustus"), L1(u8"September"), L1(u8"October"), L1(u8"November"), L1(u8"December"),
    L1(u8"Januar"), L1(u8"Februar"), L1(u8"Mars"), L1(u8"April"), L1(u8"Mai"), L1(u8"Juni"), L1(u8"Juli"), L1(u8"August"), L1(u8"September"), L1(u8"Oktober"), L1(u8"November"), L1(u8"Desember"),
    L1(u8"Januari"), L1(u8"Februari"), L1(u8"Mars"), L1(u8"April"), L1(u8"Maj"), L1(u8"Juni"), L1(u8"Juli"), L1(u8"Augusti"), L1(u8"September"), L1(u8"Oktober"), L1(u8"November"), L1(u8"December"),
    L1(u8"Januar"), L1(u8"Februar"), L1(u8"Marts"), L1(u8"April"), L1(u8"Maj"), L1(u8"Juni"), L1(u8"Juli"), L1(u8"August"), L1(u8"September"), L1(u8"Oktober"), L1(u8"November"), L1(u8"December"),
    L1(u8"Tammikuu"), L1(u8"Helmikuu"), L1(u8"Maaliskuu"), L1(u8"Huhtikuu"), L1(u8"Toukokuu"), L1(u8"Kesäkuu"), L1(u8"Heinäkuu"), L1(u8"Elokuu"), L1(u8"Syyskuu"), L1(u8"Lokakuu"), L1(u8"Marraskuu"), L1(u8"Joulukuu"),
    L1(u8"Január"), L1(u8"Február"), L1(u8"Március"), L1(u8"Április"), L1(u8"Május"), L1(u8"Június"), L1(u8"Július"), L1(u8"Augusztus"), L1(u8"Szeptember"), L1(u8"Október"), L1(u8"November"), L1(u8"December"),
    L1(u8"Enáir"), L1(u8"Feabhra"), L1(u8"An Márta"), L1(u8"An t-Aibreán"), L1(u8"An Bhealtaine"), L1(u8"An Meitheamh"), L1(u8"Iúil"), L1(u8"Lúnasa"), L1(u8"Meán Fómhair"), L1(u8"Deireadh Fómhair"), L1(u8"Samhain"), L1(u8"Nollaig"),
    L1(u8"Jaanuar"), L1(u8"Veebruar"), L1(u8"Märts"), L1(u8"Aprill"), L1(u8"Mai"), L1(u8"Juuni"), L1(u8"Juuli"), L1(u8"August"), L1(u8"September"), L1(u8"Oktoober"), L1(u8"November"), L1(u8"Detsember"),
    L1(u8"janúar"), L1(u8"febrúar"), L1(u8"mars"), L1(u8"apríl"), L1(u8"maí"), L1(u8"júní"), L1(u8"júlí"), L1(u8"ágúst"), L1(u8"september"), L1(u8"október"), L1(u8"nóvember"), L1(u8"desember"),
    L1(u8"janar"), L1(u8"shkurt"), L1(u8"mars"), L1(u8"prill"), L1(u8"maj"), L1(u8"qershor"), L1(u8"korrik"), L1(u8"gusht"), L1(u8"shtator"), L1(u8"tetor"), L1(u8"nëntor"), L1(u8"dhjetor"),
    L1(u8"Ianuarius"), L1(u8"Februarius"), L1(u8"Martius"), L1(u8"Aprilis"), L1(u8"Maius"), L1(u8"Iunius"), L1(u8"Iulius"), L1(u8"Augustus"), L1(u8"September"), L1(u8"October"), L1(u8"November"), L1(u8"December"),
    L1(u8"Ianuarius"), L1(u8"Februarius"), L1(u8"Martius"), L1(u8"Aprilis"), L1(u8"Maius"), L1(u8"Iunius"), L1(u8"Iulius"), L1(u8"Augustus"), L1(u8"September"), L1(u8"October"), L1(u8"November"), L1(u8"December"),
    L1(u8"Gener"), L1(u8"Febrer"), L1(u8"Març"), L1(u8"Abril"), L1(u8"Maig"), L1(u8"Juny"), L1(u8"Juliol"), L1(u8"Agost"), L1(u8"Setembre"), L1(u8"Octubre"), L1(u8"Novembre"), L1(u8"Desembre"),
    L1(u8"Januar"), L1(u8"Februar"), L1(u8"Mairch"), L1(u8"Apryle"), L1(u8"Mey"), L1(u8"Juin"), L1(u8"Julie"), L1(u8"Augist"), L1(u8"September"), L1(u8"October"), L1(u8"November"), L1(u8"Dizember"),
    L1(u8"an Faoilteach"), L1(u8"an Gearran"), L1(u8"an Márt"), L1(u8"an Giblean"), L1(u8"an Ceitean"), L1(u8"an t-Òg-mhios"), L1(u8"an t-luchar"), L1(u8"an Lúnasdal"), L1(u8"an t-Sultain"), L1(u8"an Dàmhair"), L1(u8"an t-Samhain"), L1(u8"an Dúbhlachd"),
    L1(u8"Ionawr"), L1(u8"Chwefror"), L1(u8"Mawrth"), L1(u8"Ebrill"), L1(u8"Mai"), L1(u8"Mehefin"), L1(u8"Gorffennaf"), L1(u8"Awst"), L1(u8"Medi"), L1(u8"Hydref"), L1(u8"Tachwedd"), L1(u8"Rhagfyr"),
    L1(u8"Genver"), L1(u8"C'hwevrer"), L1(u8"Meurzh"), L1(u8"Ebrel"), L1(u8"Mae"), L1(u8"Mezheven"), L1(u8"Gouere"), L1(u8"Eost"), L1(u8"Gwengolo"), L1(u8"Here"), L1(u8"Miz Du"), L1(u8"Kerzu"),
    L1(u8"urtarrila"), L1(u8"otsaila"), L1(u8"martxoa"), L1(u8"apirila"), L1(u8"maiatza"), L1(u8"ekaina"), L1(u8"uztaila"), L1(u8"abuztua"), L1(u8"iraila"), L1(u8"urria"), L1(u8"azaroa"), L1(u8"abendua"),
    L1(u8"januar"), L1(u8"februar"), L1(u8"mars"), L1(u8"april"), L1(u8"mai"), L1(u8"juni"), L1(u8"juli"), L1(u8"august"), L1(u8"september"), L1(u8"oktober"), L1(u8"november"), L1(u8"desember"),
    L1(u8"Januarie"), L1(u8"Februarie"), L1(u8"Maart"), L1(u8"April"), L1(u8"Mei"), L1(u8"Junie"), L1(u8"Julie"), L1(u8"Augustus"), L1(u8"September"), L1(u8"Oktober"), L1(u8"November"), L1(u8"Desember"),
    L1(u8"januar"), L1(u8"februar"), L1(u8"mars"), L1(u8"apríl"), L1(u8"mai"), L1(u8"juni"), L1(u8"juli"), L1(u8"august"), L1(u8"september"), L1(u8"oktober"), L1(u8"november"), L1(u8"desember"),
    L1(u8"Januar"), L1(u8"Februar"), L1(u8"Mäerz"), L1(u8"Abrëll"), L1(u8"Mee"), L1(u8"Juni"), L1(u8"Juli"), L1(u8"August"), L1(u8"September"), L1(u8"Oktouber"), L1(u8"November"), L1(u8"Dezember"),
    L1(u8"djanvî"), L1(u8"fevrî"), L1(u8"måss"), L1(u8"avri"), L1(u8"may"), L1(u8"djun"), L1(u8"djulete"), L1(u8"awousse"), L1(u8"setimbe"), L1(u8"octôbe"), L1(u8"nôvimbe"), L1(u8"decimbe"),
};
// row 0: the digits; row i + 1: the digit words of language i, then the decimal separator
const char* const NUM[] = {
    L1(u8"0"), L1(u8"1"), L1(u8"2"), L1(u8"3"), L1(u8"4"), L1(u8"5"), L1(u8"6"), L1(u8"7"), L1(u8"8"), L1(u8"9"), L1(u8"."),
    L1(u8"zero"), L1(u8"one"), L1(u8"two"), L1(u8"three"), L1(u8"four"), L1(u8"five"), L1(u8"six"), L1(u8"seven"), L1(u8"eight"), L1(u8"nine"), L1(u8"dot"),
    L1(u8"null"), L1(u8"eins"), L1(u8"zwei"), L1(u8"drei"), L1(u8"vier"), L1(u8"fünf"), L1(u8"sechs"), L1(u8"sieben"), L1(u8"acht"), L1(u8"neun"), L1(u8"Komma"),
    L1(u8"zéro"), L1(u8"un"), L1(u8"deux"), L1(u8"trois"), L1(u8"quatre"), L1(u8"cinq"), L1(u8"six"), L1(u8"sept"), L1(u8"huit"), L1(u8"neuf"), L1(u8"virgule"),
    L1(u8"zero"), L1(u8"uno"), L1(u8"due"), L1(u8"tre"), L1(u8"quattro"), L1(u8"cinque"), L1(u8"sei"), L1(u8"sette"), L1(u8"otto"), L1(u8"nove"), L1(u8"virgola"),
    L1(u8"cero"), L1(u8"uno"), L1(u8"dos"), L1(u8"tres"), L1(u8"cuatro"), L1(u8"cinco"), L1(u8"seis"), L1(u8"siete"), L1(u8"ocho"), L1(u8"nueve"), L1(u8"coma"),
    L1(u8"zero"), L1(u8"um"), L1(u8"duas"), L1(u8"três"), L1(u8"quatro"), L1(u8"cinco"), L1(u8"seis"), L1(u8"sete"), L1(u8"oito"), L1(u8"nove"), L1(u8","),
    L1(u8"nul"), L1(u8"een"), L1(u8"twee"), L1(u8"drie"), L1(u8"vier"), L1(u8"vijf"), L1(u8"zes"), L1(u8"zeven"), L1(u8"acht"), L1(u8"negen"), L1(u8","),
    L1(u8"null"), L1(u8"en"), L1(u8"to"), L1(u8"tre"), L1(u8"fire"), L1(u8"fem"), L1(u8"seks"), L1(u8"syv"), L1(u8"åtte"), L1(u8"ni"), L1(u8","),
    L1(u8"noll"), L1(u8"en"), L1(u8"två"), L1(u8"tre"), L1(u8"fyra"), L1(u8"fem"), L1(u8"sex"), L1(u8"sju"), L1(u8"åtta"), L1(u8"nio"), L1(u8","),
    L1(u8"nul"), L1(u8"en"), L1(u8"to"), L1(u8"tre"), L1(u8"fire"), L1(u8"fem"), L1(u8"seks"), L1(u8"syv"), L1(u8"otte"), L1(u8"ni"), L1(u8","),
    L1(u8"nolla"), L1(u8"yksi"), L1(u8"kaksi"), L1(u8"kolme"), L1(u8"neljä"), L1(u8"viisi"), L1(u8"kuusi"), L1(u8"seitsemän"), L1(u8"kahdeksan"), L1(u8"yhdeksän"), L1(u8","),
    L1(u8"nulla"), L1(u8"egy"), L1(u8"ketto~"), L1(u8"három"), L1(u8"négy"), L1(u8"öt"), L1(u8"hat"), L1(u8"hét"), L1(u8"nyolc"), L1(u8"kilenc"), L1(u8","),
    L1(u8"náid"), L1(u8"a haon"), L1(u8"a dó"), L1(u8"a trí"), L1(u8"a ceathair"), L1(u8"a cúig"), L1(u8"a sé"), L1(u8"a seacht"), L1(u8"a hocht"), L1(u8"a naoi"), L1(u8","),
    L1(u8"null"), L1(u8"üks"), L1(u8"kaks"), L1(u8"kolm"), L1(u8"neli"), L1(u8"viis"), L1(u8"kuus"), L1(u8"seitse"), L1(u8"kaheksa"), L1(u8"üheksa"), L1(u8","),
    L1(u8"núll"), L1(u8"einn"), L1(u8"tveir"), L1(u8"þrír"), L1(u8"fjórir"), L1(u8"fimm"), L1(u8"sex"), L1(u8"sjö"), L1(u8"átta"), L1(u8"níu"), L1(u8","),
    L1(u8"zero"), L1(u8"një"), L1(u8"dy"), L1(u8"tre"), L1(u8"katër"), L1(u8"pesë"), L1(u8"gjashtë"), L1(u8"shtatë"), L1(u8"tetë"), L1(u8"nëntë"), L1(u8","),
    L1(u8"NVLLVS"), L1(u8"VNVS"), L1(u8"DVO"), L1(u8"TRES"), L1(u8"QVATTVOR"), L1(u8"QVINQVE"), L1(u8"SEX"), L1(u8"SEPTEM"), L1(u8"OCTO"), L1(u8"NOVEM"), L1(u8","),
    L1(u8"nullus"), L1(u8"unus"), L1(u8"duo"), L1(u8"tres"), L1(u8"quattuor"), L1(u8"quinque"), L1(u8"sex"), L1(u8"septem"), L1(u8"octo"), L1(u8"novem"), L1(u8","),
    L1(u8"zero"), L1(u8"un"), L1(u8"dos"), L1(u8"tres"), L1(u8"quatre"), L1(u8"cinc"), L1(u8"sis"), L1(u8"set"), L1(u8"vuit"), L1(u8"nou"), L1(u8","),
    L1(u8"nocht"), L1(u8"ane"), L1(u8"twa"), L1(u8"three"), L1(u8"fower"), L1(u8"five"), L1(u8"sax"), L1(u8"sieven"), L1(u8"aicht"), L1(u8"nine"), L1(u8","),
    L1(u8"neoni"), L1(u8"aon"), L1(u8"dhà"), L1(u8"trì"), L1(u8"ceithir"), L1(u8"còig"), L1(u8"sia"), L1(u8"seachd"), L1(u8"ochd"), L1(u8"naoi"), L1(u8","),
    L1(u8"dim"), L1(u8"un"), L1(u8"dau"), L1(u8"tri"), L1(u8"pedwar"), L1(u8"pump"), L1(u8"chwech"), L1(u8"saith"), L1(u8"wyth"), L1(u8"naw"), L1(u8","),
    L1(u8"mann"), L1(u8"unan"), L1(u8"daou"), L1(u8"tri"), L1(u8"pevar"), L1(u8"pemp"), L1(u8"chwech"), L1(u8"seizh"), L1(u8"eizh"), L1(u8"nav"), L1(u8","),
    L1(u8"zero"), L1(u8"bat"), L1(u8"bi"), L1(u8"hiru"), L1(u8"lau"), L1(u8"bost"), L1(u8"sei"), L1(u8"zazpi"), L1(u8"zortzi"), L1(u8"bederatzi"), L1(u8","),
    L1(u8"null"), L1(u8"ein"), L1(u8"to"), L1(u8"tri"), L1(u8"fire"), L1(u8"fem"), L1(u8"seks"), L1(u8"syv"), L1(u8"åtte"), L1(u8"ni"), L1(u8","),
    L1(u8"nul"), L1(u8"een"), L1(u8"twee"), L1(u8"drie"), L1(u8"vier"), L1(u8"vyf"), L1(u8"ses"), L1(u8"sewe"), L1(u8"agt"), L1(u8"nege"), L1(u8","),
    L1(u8"null"), L1(u8"ein"), L1(u8"tveir"), L1(u8"tríggir"), L1(u8"fýra"), L1(u8"fimm"), L1(u8"seks"), L1(u8"sjey"), L1(u8"átta"), L1(u8"níggju"), L1(u8","),
    L1(u8"eent"), L1(u8"zwee"), L1(u8"dräi"), L1(u8"véier"), L1(u8"fënnef"), L1(u8"sechs"), L1(u8"siwen"), L1(u8"aacht"), L1(u8"néng"), L1(u8"zéng"), L1(u8","),
    L1(u8"zérô"), L1(u8"onk"), L1(u8"deus"), L1(u8"troes"), L1(u8"cwate"), L1(u8"cénk"), L1(u8"shîjh"), L1(u8"set"), L1(u8"ût"), L1(u8"noûv"), L1(u8","),
};

// The tables are flat arrays, so one entry too many or too few would shift every later language;
// this turns such a slip into a compile error. Weekday w (0 = Sunday) of language i sits at i * 7
// + w: Wednesday in German is 1 * 7 + 3 = 10, "Mittwoch". The check counts entries only, so two
// names swapped within a row, or two rows swapped, still compile.
static_assert(sizeof(DOW) / sizeof(DOW[0]) == kLanguageCount * 7);
// Same layout as DOW, so one index serves both tables. A language with no abbreviations of its
// own, such as Hungarian, repeats its long names here to keep the row seven wide.
static_assert(sizeof(DOWSHORT) / sizeof(DOWSHORT[0]) == kLanguageCount * 7);
// Month m counts from 0 as tm_mon does, at i * 12 + m: August in French is 2 * 12 + 7 = 31,
// "Août". With 29 languages the table holds 348 names.
static_assert(sizeof(MONTH) / sizeof(MONTH[0]) == kLanguageCount * 12);
// The extra row is the digit row at the front, which moves each language down by one: digit d of
// language i is at (i + 1) * 11 + d, so 5 in German is 2 * 11 + 5 = 27, "fünf". Column 10 is the
// separator, here 32, "Komma". By the same formula the index -1 lands on row 0, the plain digits.
static_assert(sizeof(NUM) / sizeof(NUM[0]) == (kLanguageCount + 1) * 11);

namespace {

// The first two characters of code with bit 0x20 set (lower-cases letters, keeps digits), or an
// empty key when the code is shorter than two characters.
bool language_key(const char* code, char key[3]) noexcept
{
    // The order of the tests matters: for an empty string code[0] is already the terminator, and
    // code[1] must not be read. On false the key stays unwritten, so a caller has to look at the
    // result before it reads the key. A null pointer is not handled here; decode_language rules it
    // out before the call.
    if (!code[0] || !code[1]) return false;
    // Setting bit 0x20 turns 'D' (0x44) into 'd' (0x64) and leaves 'd' and '1' (0x31) as they are,
    // since they already have the bit. Unlike tolower it does not depend on the locale of the
    // process.
    key[0] = static_cast<char>(code[0] | 0x20);
    // Whatever follows the second character is ignored, so "DE", "de" and "de_DE" give the same
    // key "de".
    key[1] = static_cast<char>(code[1] | 0x20);
    // The key is handed to strcmp and strstr, which both need the terminator; this is why the
    // array has three elements for two characters.
    key[2] = '\0';
    // True says only that two characters were there, not that the registry knows them; that is for
    // the search in decode_language to find out.
    return true;
}

// Works out the language from the environment and returns either "us" or a code found in
// LANG_INDEX, never null. It writes to a static buffer without a lock, so it relies on being run
// once, from the guarded initialiser in intern_getlang; a second caller would overwrite the text
// behind the pointer already handed out.
const char* compute_default_language() noexcept
{
    // Static because the function returns a pointer to it, which has to outlive the call. The
    // value from getenv could not be returned instead: it is usually longer than two characters,
    // and a later change of the environment may alter or invalidate it.
    static char code[3];
    // This is the usual POSIX precedence: LC_ALL overrides the single category LC_TIME, and LANG
    // is the fallback for what neither sets.
    for (const char* name : {"LC_ALL", "LC_TIME", "LANG"}) {
        // The pointer belongs to the environment and must not be freed or changed; only two
        // characters are copied out of it.
        const char* value = std::getenv(name);
        // A variable set to an empty string counts as unset, as POSIX has it for locale variables,
        // so LC_ALL="" still lets LC_TIME or LANG decide. The null test has to come first, because
        // getenv returns null for a name that is not set.
        if (!value || !*value) continue;
        // Only the first non-empty variable is consulted; its first two characters must be a
        // registry code as they stand (case-sensitive). A one-character value ("C") names no
        // two-letter code, so it falls back to "us" rather than to a code no lookup accepts.
        if (!value[1]) return "us";
        // From here on the value has at least two characters, so both reads stay inside the
        // string. They are copied without the 0x20 step of language_key.
        code[0] = value[0];
        // Territory and encoding are dropped: "de_DE.UTF-8" leaves "de".
        code[1] = value[1];
        // Ends the string for strstr and for whoever receives the pointer.
        code[2] = '\0';
        // This returns in either case, so an unknown code does not move on to the next variable:
        // with LC_ALL=en_US.UTF-8 and LANG=de_DE.UTF-8 the answer is "us", as "en" is not in the
        // registry. The registry codes decide, not the ISO language codes: "sv_SE" also gives
        // "us", because Swedish is listed as "se".
        return std::strstr(LANG_INDEX, code) ? code : "us";
    }
    // Reached only when all three variables are unset or empty.
    return "us";
}

}  // namespace
}  // namespace tarvo

// Turns a language code into its row number, the index i that the name tables are laid out by.
// Case and anything after the second character do not matter: "FR", "fr" and "fr_FR" all give 2.
// Null, a code shorter than two characters and a key not found in LANG_INDEX give -1. A caller has
// to test for that before indexing DOW, DOWSHORT or MONTH, where a negative row would point in
// front of the array.
extern "C" TARVO_EXPORT int decode_language(const char* code)
{
    // Left uninitialised on purpose of the next line: it is read only after language_key has
    // returned true and filled all three characters.
    char key[3];
    // The short-circuit keeps a null pointer away from language_key, which reads code[0] at once.
    if (!code || !tarvo::language_key(code, key)) return -1;
    // "us" shares row 0 with "uk", the English names. It needs its own test because it is not in
    // LANG_INDEX, and without it the default that intern_getlang falls back to would come out as
    // -1.
    if (std::strcmp(key, "us") == 0) return 0;
    // A plain substring search is enough for a key of letters and digits: the dash after every
    // code means such a pair can match only at the start of an entry.
    const char* hit = std::strstr(LANG_INDEX, key);
    // The offset of the hit divided by the entry width of three gives the row: "it" is found at 9,
    // so 3, and "w1" at 63, so 21. The cast applies to the pointer difference before the division.
    return hit ? static_cast<int>(hit - LANG_INDEX) / 3 : -1;
}

// Returns the default language of the process, read from the environment on the first call and
// fixed from then on, so a later change of LC_ALL, LC_TIME or LANG has no effect. The result fits
// straight into decode_language and gives a valid row there, since it is either "us" or text found
// in LANG_INDEX, whose characters the 0x20 step leaves unchanged.
extern "C" TARVO_EXPORT const char* intern_getlang()
{
    // A function-local static is initialised exactly once, even when several server threads make
    // their first call together; the code is complete before any of them can see it.
    static const char* const language = tarvo::compute_default_language();
    // Every call returns the same pointer, to a string literal or to the static buffer in
    // compute_default_language. Both last as long as the process, so the caller must not free it.
    return language;
}
