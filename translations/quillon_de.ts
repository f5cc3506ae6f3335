<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>AboutWindow</name>
    <message>
        <source>About Quillon</source>
        <translation>Über Quillon</translation>
    </message>
    <message>
        <source>Written by:</source>
        <translation>Geschrieben von:</translation>
    </message>
    <message>
        <source>Mortgages made clear</source>
        <translation>Hypotheken klar gemacht</translation>
    </message>
    <message>
        <source>Free software: GNU GPL, version 3 or later</source>
        <translation>Freie Software: GNU GPL, Version 3 oder später</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>AmortWindow</name>
    <message>
        <source>View and Print Amortization Information</source>
        <translation>Tilgungsplan ansehen und drucken</translation>
    </message>
    <message>
        <source>Go to &amp;Today</source>
        <translation>Zu &amp;heute</translation>
    </message>
    <message>
        <source>Show the row of today&apos;s payment period (Ctrl+T)</source>
        <translation>Die Zeile der heutigen Zahlungsperiode zeigen (Strg+T)</translation>
    </message>
    <message>
        <source>C&amp;hart</source>
        <translation>&amp;Diagramm</translation>
    </message>
    <message>
        <source>Show the loan&apos;s charts</source>
        <translation>Die Diagramme des Darlehens zeigen</translation>
    </message>
    <message>
        <source>&amp;Export...</source>
        <translation>&amp;Exportieren...</translation>
    </message>
    <message>
        <source>Save the schedule as a CSV file</source>
        <translation>Den Zahlungsplan als CSV-Datei speichern</translation>
    </message>
    <message>
        <source>&amp;Print</source>
        <translation>Dr&amp;ucken</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Schließen</translation>
    </message>
    <message>
        <source>Amortization schedule</source>
        <translation>Tilgungsplan</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Heute</translation>
    </message>
    <message>
        <source>Print Error</source>
        <translation>Druckfehler</translation>
    </message>
    <message>
        <source>Amortization Table</source>
        <translation>Tilgungsplan</translation>
    </message>
    <message>
        <source>File Write Error</source>
        <translation>Fehler beim Schreiben der Datei</translation>
    </message>
    <message>
        <source>The schedule could not be written to %1.  Error: %2.</source>
        <translation>Der Zahlungsplan konnte nicht nach %1 geschrieben werden.  Fehler: %2.</translation>
    </message>
    <message>
        <source>Schedule written to %1.</source>
        <translation>Zahlungsplan nach %1 geschrieben.</translation>
    </message>
    <message>
        <source>The amortization table could not be written to %1.  Error: %2.</source>
        <translation>Der Tilgungsplan konnte nicht nach %1 geschrieben werden.  Fehler: %2.</translation>
    </message>
</context>
<context>
    <name>Calculation</name>
    <message>
        <source>The term must not be negative.</source>
        <translation>Die Laufzeit darf nicht negativ sein.</translation>
    </message>
    <message>
        <source>The loan amount must not be negative.</source>
        <translation>Der Darlehensbetrag darf nicht negativ sein.</translation>
    </message>
    <message>
        <source>The interest rate must not be negative.</source>
        <translation>Der Zinssatz darf nicht negativ sein.</translation>
    </message>
    <message>
        <source>The extra payment must not be negative.</source>
        <translation>Die Sonderzahlung darf nicht negativ sein.</translation>
    </message>
    <message>
        <source>The monthly PMI must not be negative.</source>
        <translation>Die monatliche PMI darf nicht negativ sein.</translation>
    </message>
    <message>
        <source>The annual taxes must not be negative.</source>
        <translation>Die jährlichen Steuern dürfen nicht negativ sein.</translation>
    </message>
    <message>
        <source>The monthly insurance must not be negative.</source>
        <translation>Die monatliche Versicherung darf nicht negativ sein.</translation>
    </message>
    <message>
        <source>The compounding of this loan is not valid; choose it again.</source>
        <translation>Die Zinsverrechnung dieses Darlehens ist ungültig; wählen Sie sie neu.</translation>
    </message>
    <message>
        <source>The date of the first payment is not a valid date.</source>
        <translation>Das Datum der ersten Zahlung ist kein gültiges Datum.</translation>
    </message>
    <message>
        <source>The regular payment is too large: at most 9 digits before the decimal point.</source>
        <translation>Die regelmäßige Rate ist zu groß: höchstens 9 Stellen vor dem Dezimalpunkt.</translation>
    </message>
    <message>
        <source>The interest rate per period cannot be computed for this loan.</source>
        <translation>Der Zinssatz je Periode lässt sich für dieses Darlehen nicht berechnen.</translation>
    </message>
    <message>
        <source>The term needs %1 payments; at most 1560 payments are possible.</source>
        <translation>Die Laufzeit braucht %1 Zahlungen; höchstens 1560 Zahlungen sind möglich.</translation>
    </message>
    <message>
        <source>The total payment is too large: at most 9 digits before the decimal point.</source>
        <translation>Die Gesamtrate ist zu groß: höchstens 9 Stellen vor dem Dezimalpunkt.</translation>
    </message>
    <message>
        <source>The remaining loan is too large: at most 12 digits before the decimal point.</source>
        <translation>Die Restschuld ist zu groß: höchstens 12 Stellen vor dem Dezimalpunkt.</translation>
    </message>
    <message>
        <source>The monthly outlay is too large to show.</source>
        <translation>Die monatlichen Ausgaben sind zu groß, um sie zu zeigen.</translation>
    </message>
    <message>
        <source>The interest of payment %1 is too large for the table: at most 6 digits before the decimal point.</source>
        <translation>Die Zinsen der Zahlung %1 sind zu groß für den Plan: höchstens 6 Stellen vor dem Dezimalpunkt.</translation>
    </message>
    <message>
        <source>A term of %1 years needs %2 payments with the pay cycle %3 (%4 a year); a loan can have at most %5 payments, that is %6 years with this pay cycle.</source>
        <translation>Eine Laufzeit von %1 Jahren braucht %2 Zahlungen mit der Zahlungsweise %3 (%4 im Jahr); ein Darlehen kann höchstens %5 Zahlungen haben, das sind %6 Jahre mit dieser Zahlungsweise.</translation>
    </message>
    <message>
        <source>The fixed period of the adjustable rate must not be negative.</source>
        <translation>Die Festzinszeit des variablen Zinssatzes darf nicht negativ sein.</translation>
    </message>
    <message>
        <source>The adjustable rate must adjust every 1 month or more.</source>
        <translation>Der variable Zinssatz muss sich in Abständen von mindestens 1 Monat anpassen.</translation>
    </message>
    <message>
        <source>The margin of the adjustable rate must not be negative.</source>
        <translation>Die Marge des variablen Zinssatzes darf nicht negativ sein.</translation>
    </message>
    <message>
        <source>The caps of the adjustable rate must not be negative.</source>
        <translation>Die Obergrenzen des variablen Zinssatzes dürfen nicht negativ sein.</translation>
    </message>
    <message>
        <source>The floor of the adjustable rate must not be negative.</source>
        <translation>Die Untergrenze des variablen Zinssatzes darf nicht negativ sein.</translation>
    </message>
    <message>
        <source>The payment after the rate change at payment %1 is too large: at most 9 digits before the decimal point.</source>
        <translation>Die Rate nach der Zinsänderung bei Zahlung %1 ist zu groß: höchstens 9 Stellen vor dem Dezimalpunkt.</translation>
    </message>
    <message>
        <source>The final payment is too large: at most 9 digits before the decimal point.</source>
        <translation>Die Schlusszahlung ist zu groß: höchstens 9 Stellen vor dem Dezimalpunkt.</translation>
    </message>
    <message>
        <source>The balance of the loan grows beyond any figure the program can hold.</source>
        <translation>Die Restschuld des Darlehens wächst über jede Zahl hinaus, die das Programm fassen kann.</translation>
    </message>
    <message>
        <source>The rate of a rate change must not be negative.</source>
        <translation>Der Zinssatz einer Zinsänderung darf nicht negativ sein.</translation>
    </message>
    <message>
        <source>The payment number of a rate change must not be negative.</source>
        <translation>Die Zahlungsnummer einer Zinsänderung darf nicht negativ sein.</translation>
    </message>
    <message>
        <source>The date of a rate change is not a valid date.</source>
        <translation>Das Datum einer Zinsänderung ist kein gültiges Datum.</translation>
    </message>
    <message>
        <source>The interest rate per period cannot be computed for a rate change.</source>
        <translation>Der Zinssatz je Periode lässt sich für eine Zinsänderung nicht berechnen.</translation>
    </message>
</context>
<context>
    <name>Charts</name>
    <message>
        <source>The chart has no size to draw at.</source>
        <translation>Das Diagramm hat keine Größe, in der es gezeichnet werden kann.</translation>
    </message>
    <message>
        <source>The image could not be made.</source>
        <translation>Das Bild konnte nicht erstellt werden.</translation>
    </message>
    <message>
        <source>The printer could not be started.</source>
        <translation>Der Drucker konnte nicht gestartet werden.</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Beginn</translation>
    </message>
    <message>
        <source>Payment %1</source>
        <translation>Zahlung %1</translation>
    </message>
    <message>
        <source>
Remaining principal: </source>
        <translation>
Restschuld: </translation>
    </message>
    <message>
        <source>Year %1
Interest: %2
Principal paid: %3</source>
        <translation>Jahr %1
Zinsen: %2
Getilgt: %3</translation>
    </message>
    <message>
        <source>
Interest so far: </source>
        <translation>
Zinsen bisher: </translation>
    </message>
    <message>
        <source>Balance from %1 at the start to %2 at %3.</source>
        <translation>Restschuld von %1 zu Beginn bis %2 bei %3.</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Heute</translation>
    </message>
    <message>
        <source>Balance of %1</source>
        <translation>Restschuld von %1</translation>
    </message>
    <message>
        <source>Payment number</source>
        <translation>Zahlungsnummer</translation>
    </message>
    <message>
        <source>Remaining principal</source>
        <translation>Restschuld</translation>
    </message>
    <message>
        <source>Plain schedule</source>
        <translation>Plan ohne Sonderzahlungen</translation>
    </message>
    <message>
        <source>Interest and principal by loan year of %1</source>
        <translation>Zinsen und Tilgung je Darlehensjahr von %1</translation>
    </message>
    <message>
        <source>Interest</source>
        <translation>Zinsen</translation>
    </message>
    <message>
        <source>Principal paid</source>
        <translation>Getilgt</translation>
    </message>
    <message>
        <source>Loan year</source>
        <translation>Darlehensjahr</translation>
    </message>
    <message>
        <source>Paid in the year</source>
        <translation>Im Jahr gezahlt</translation>
    </message>
    <message>
        <source>Interest paid so far on %1</source>
        <translation>Bisher gezahlte Zinsen für %1</translation>
    </message>
    <message>
        <source>Interest so far</source>
        <translation>Zinsen bisher</translation>
    </message>
    <message>
        <source>Balances</source>
        <translation>Restschulden</translation>
    </message>
    <message>
        <source>Years from the start</source>
        <translation>Jahre seit Beginn</translation>
    </message>
    <message>
        <source>Interest and principal by calendar year of %1</source>
        <translation>Zinsen und Tilgung je Kalenderjahr von %1</translation>
    </message>
    <message>
        <source>Calendar year</source>
        <translation>Kalenderjahr</translation>
    </message>
</context>
<context>
    <name>ChartsWindow</name>
    <message>
        <source>Charts</source>
        <translation>Diagramme</translation>
    </message>
    <message>
        <source>Charts: %1</source>
        <translation>Diagramme: %1</translation>
    </message>
    <message>
        <source>&amp;Balance</source>
        <translation>&amp;Restschuld</translation>
    </message>
    <message>
        <source>&amp;Years</source>
        <translation>&amp;Jahre</translation>
    </message>
    <message>
        <source>&amp;Interest so far</source>
        <translation>&amp;Zinsen bisher</translation>
    </message>
    <message>
        <source>&amp;Save Image...</source>
        <translation>Bild &amp;speichern...</translation>
    </message>
    <message>
        <source>&amp;Print</source>
        <translation>Dr&amp;ucken</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Schließen</translation>
    </message>
    <message>
        <source>File Write Error</source>
        <translation>Fehler beim Schreiben der Datei</translation>
    </message>
    <message>
        <source>The image could not be written to %1.  Error: %2.</source>
        <translation>Das Bild konnte nicht nach %1 geschrieben werden.  Fehler: %2.</translation>
    </message>
    <message>
        <source>Image written to %1.</source>
        <translation>Bild nach %1 geschrieben.</translation>
    </message>
    <message>
        <source>Print Error</source>
        <translation>Druckfehler</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Write the amortization table of a loan</source>
        <translation>Den Tilgungsplan eines Darlehens schreiben</translation>
    </message>
    <message>
        <source>Summarise the table by loan year</source>
        <translation>Den Plan nach Darlehensjahren zusammenfassen</translation>
    </message>
    <message>
        <source>text (the amortization table, default), csv or json (its rows as figures)</source>
        <translation>text (der Tilgungsplan, Vorgabe), csv oder json (seine Zeilen als Zahlen)</translation>
    </message>
    <message>
        <source>File to write (default amort.txt for text, the standard output for csv and json; - for standard output)</source>
        <translation>Zu schreibende Datei (Vorgabe amort.txt für text, die Standardausgabe für csv und json; - für die Standardausgabe)</translation>
    </message>
    <message>
        <source>Calculate a loan and print its figures as JSON</source>
        <translation>Ein Darlehen berechnen und seine Zahlen als JSON ausgeben</translation>
    </message>
    <message>
        <source> or </source>
        <translation> oder </translation>
    </message>
    <message>
        <source>%1: the value (%2) is missing.</source>
        <translation>%1: der Wert (%2) fehlt.</translation>
    </message>
    <message>
        <source>unexpected %1: each option of %2 takes one value.</source>
        <translation>unerwartet %1: jede Option von %2 nimmt einen Wert.</translation>
    </message>
    <message>
        <source>unexpected %1: %2 takes one %3.</source>
        <translation>unerwartet %1: %2 nimmt ein %3.</translation>
    </message>
    <message>
        <source>%1 has no option %2.</source>
        <translation>%1 hat keine Option %2.</translation>
    </message>
    <message>
        <source>%1 is given twice.</source>
        <translation>%1 ist zweimal angegeben.</translation>
    </message>
    <message>
        <source>%1 takes no value.</source>
        <translation>%1 nimmt keinen Wert.</translation>
    </message>
    <message>
        <source>%1 needs %2.</source>
        <translation>%1 braucht %2.</translation>
    </message>
    <message>
        <source>no command given; the commands are %1.</source>
        <translation>kein Befehl angegeben; die Befehle sind %1.</translation>
    </message>
    <message>
        <source>unknown option %1; a command comes first: %2.</source>
        <translation>unbekannte Option %1; zuerst kommt ein Befehl: %2.</translation>
    </message>
    <message>
        <source>unknown command: %1</source>
        <translation>unbekannter Befehl: %1</translation>
    </message>
    <message>
        <source>Compare two to four stored loans as JSON</source>
        <translation>Zwei bis vier gespeicherte Darlehen als JSON vergleichen</translation>
    </message>
    <message>
        <source>Portfolio file holding the loans</source>
        <translation>Portfolio-Datei mit den Darlehen</translation>
    </message>
    <message>
        <source>Title key of a stored loan</source>
        <translation>Titelschlüssel eines gespeicherten Darlehens</translation>
    </message>
    <message>
        <source>Place of a stored loan in the list, from 1 (see list --numbered)</source>
        <translation>Platz eines gespeicherten Darlehens in der Liste, ab 1 (siehe list --numbered)</translation>
    </message>
    <message>
        <source>Write the example portfolio to FILE</source>
        <translation>Das Beispiel-Portfolio nach FILE schreiben</translation>
    </message>
    <message>
        <source>Portfolio file to write</source>
        <translation>Zu schreibende Portfolio-Datei</translation>
    </message>
    <message>
        <source>List the loans of a portfolio by title key</source>
        <translation>Die Darlehen eines Portfolios nach Titelschlüssel auflisten</translation>
    </message>
    <message>
        <source>Portfolio file</source>
        <translation>Portfolio-Datei</translation>
    </message>
    <message>
        <source>Put each loan&apos;s place in the list (for --loan-at) before its key</source>
        <translation>Den Platz jedes Darlehens in der Liste (für --loan-at) vor seinen Schlüssel setzen</translation>
    </message>
    <message>
        <source>Loan amount (principal borrowed)</source>
        <translation>Darlehensbetrag (geliehenes Kapital)</translation>
    </message>
    <message>
        <source>Annual interest rate in percent (6.5 = 6.5 %)</source>
        <translation>Jährlicher Zinssatz in Prozent (6.5 = 6.5 %)</translation>
    </message>
    <message>
        <source>Term of the loan in years</source>
        <translation>Laufzeit des Darlehens in Jahren</translation>
    </message>
    <message>
        <source>Pay cycle, e.g. &quot;Monthly&quot;, &quot;Weekly&quot;</source>
        <translation>Zahlungsweise, z. B. &quot;Monthly&quot;, &quot;Weekly&quot;</translation>
    </message>
    <message>
        <source>Compounding, e.g. &quot;Monthly&quot;</source>
        <translation>Zinsverrechnung, z. B. &quot;Monthly&quot;</translation>
    </message>
    <message>
        <source>Extra payment added to every regular payment</source>
        <translation>Sonderzahlung, zu jeder regelmäßigen Rate addiert</translation>
    </message>
    <message>
        <source>Date of the first payment</source>
        <translation>Datum der ersten Zahlung</translation>
    </message>
    <message>
        <source>Monthly PMI</source>
        <translation>Monatliche PMI</translation>
    </message>
    <message>
        <source>Annual taxes</source>
        <translation>Jährliche Steuern</translation>
    </message>
    <message>
        <source>Monthly insurance</source>
        <translation>Monatliche Versicherung</translation>
    </message>
    <message>
        <source>The home&apos;s original value, for when PMI ends (0: not given)</source>
        <translation>Ursprünglicher Wert des Hauses, für das Ende der PMI (0: nicht angegeben)</translation>
    </message>
    <message>
        <source>Name of the loan</source>
        <translation>Name des Darlehens</translation>
    </message>
    <message>
        <source>Portfolio file holding the loan</source>
        <translation>Portfolio-Datei mit dem Darlehen</translation>
    </message>
    <message>
        <source>Title key of the stored loan, e.g. &quot;House (6.5)&quot;</source>
        <translation>Titelschlüssel des gespeicherten Darlehens, z. B. &quot;House (6.5)&quot;</translation>
    </message>
    <message>
        <source>Place of the stored loan in the list, from 1 (see list --numbered)</source>
        <translation>Platz des gespeicherten Darlehens in der Liste, ab 1 (siehe list --numbered)</translation>
    </message>
    <message>
        <source>cannot write %1 to the standard output.</source>
        <translation>kann %1 nicht auf die Standardausgabe schreiben.</translation>
    </message>
    <message>
        <source>Quillon loan calculator</source>
        <translation>Quillon-Darlehensrechner</translation>
    </message>
    <message>
        <source>Print the version and exit</source>
        <translation>Die Version ausgeben und beenden</translation>
    </message>
    <message>
        <source>the version</source>
        <translation>die Version</translation>
    </message>
    <message>
        <source>the help</source>
        <translation>die Hilfe</translation>
    </message>
    <message>
        <source>cannot read the command line: %1</source>
        <translation>kann die Befehlszeile nicht lesen: %1</translation>
    </message>
    <message>
        <source>no command given.</source>
        <translation>kein Befehl angegeben.</translation>
    </message>
    <message>
        <source>From the first payment on or after DATE the rate is RATE (repeatable)</source>
        <translation>Ab der ersten Zahlung an oder nach DATE ist der Zinssatz RATE (wiederholbar)</translation>
    </message>
    <message>
        <source>From payment N on the rate is RATE (repeatable)</source>
        <translation>Ab Zahlung N ist der Zinssatz RATE (wiederholbar)</translation>
    </message>
    <message>
        <source>Adjustable rate: YEARS at the loan&apos;s rate, then an adjustment every MONTHS</source>
        <translation>Variabler Zinssatz: YEARS zum Zinssatz des Darlehens, dann eine Anpassung alle MONTHS</translation>
    </message>
    <message>
        <source>Index of the adjustable rate, in percent</source>
        <translation>Index des variablen Zinssatzes, in Prozent</translation>
    </message>
    <message>
        <source>Margin added to the index, in percent</source>
        <translation>Marge auf den Index, in Prozent</translation>
    </message>
    <message>
        <source>Caps in points: first adjustment, each later one, lifetime above the rate</source>
        <translation>Obergrenzen in Punkten: erste Anpassung, jede spätere, gesamte Laufzeit über dem Zinssatz</translation>
    </message>
    <message>
        <source>Lowest adjustable rate (default: the margin)</source>
        <translation>Niedrigster variabler Zinssatz (Vorgabe: die Marge)</translation>
    </message>
    <message>
        <source>What the index does: stays (default), move:POINTS at each adjustment, or worst (the rate rises by the caps)</source>
        <translation>Was der Index tut: stays (bleibt, Vorgabe), move:POINTS bei jeder Anpassung, oder worst (der Zinssatz steigt um die Obergrenzen)</translation>
    </message>
    <message>
        <source>Find the amount, term or rate that keeps within a payment or monthly budget</source>
        <translation>Betrag, Laufzeit oder Zinssatz finden, der in einer Rate oder einem Monatsbudget bleibt</translation>
    </message>
    <message>
        <source>The figure to find: amount, term or rate</source>
        <translation>Der zu findende Wert: amount, term oder rate</translation>
    </message>
    <message>
        <source>The most the Payment result may be</source>
        <translation>Das Höchste, was die Rate betragen darf</translation>
    </message>
    <message>
        <source>The most the monthly outlay may be</source>
        <translation>Das Höchste, was die monatlichen Ausgaben betragen dürfen</translation>
    </message>
    <message>
        <source>With --for amount: find the home&apos;s price, this much paid down</source>
        <translation>Mit --for amount: den Preis des Hauses finden, bei so viel Anzahlung</translation>
    </message>
    <message>
        <source>Take this date as today (default: the local date)</source>
        <translation>Dieses Datum als heute nehmen (Vorgabe: das örtliche Datum)</translation>
    </message>
    <message>
        <source>Exit status: 0 done; 2 input refused; 1 output not written.</source>
        <translation>Rückgabewert: 0 erledigt; 2 Eingabe abgelehnt; 1 Ausgabe nicht geschrieben.</translation>
    </message>
    <message>
        <source>Usage</source>
        <translation>Aufruf</translation>
    </message>
    <message>
        <source>OPTIONS</source>
        <translation>OPTIONEN</translation>
    </message>
    <message>
        <source>SUBCOMMAND</source>
        <translation>BEFEHL</translation>
    </message>
    <message>
        <source>REQUIRED</source>
        <translation>ERFORDERLICH</translation>
    </message>
    <message>
        <source>Positionals</source>
        <translation>Argumente</translation>
    </message>
    <message>
        <source>Excludes</source>
        <translation>Schließt aus</translation>
    </message>
    <message>
        <source>Needs</source>
        <translation>Braucht</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>Print this help message and exit</source>
        <translation>Diese Hilfe ausgeben und beenden</translation>
    </message>
    <message>
        <source>Subcommands</source>
        <translation>Befehle</translation>
    </message>
    <message>
        <source>help takes one command; &quot;%1&quot; is one too many.</source>
        <translation>help nimmt einen Befehl; &quot;%1&quot; ist einer zu viel.</translation>
    </message>
    <message>
        <source>Points paid at the start, a percent of the amount (adds the APR)</source>
        <translation>Zu Beginn gezahlte Punkte, ein Prozentsatz des Betrags (erhöht den Effektivzins)</translation>
    </message>
    <message>
        <source>Closing costs that are finance charges, an amount (adds the APR)</source>
        <translation>Abschlusskosten, die Finanzierungskosten sind, ein Betrag (erhöht den Effektivzins)</translation>
    </message>
    <message>
        <source>With --portfolio: every loan, one JSON line each in list order</source>
        <translation>Mit --portfolio: jedes Darlehen, je eine JSON-Zeile in der Reihenfolge der Liste</translation>
    </message>
    <message>
        <source>Refinance a loan on a date and compare it with going on as it is</source>
        <translation>Ein Darlehen an einem Datum umschulden und mit dem Weiterlaufen wie bisher vergleichen</translation>
    </message>
    <message>
        <source>Refinance date (default: the loan&apos;s next payment after today)</source>
        <translation>Umschuldungsdatum (Vorgabe: die nächste Zahlung des Darlehens nach heute)</translation>
    </message>
    <message>
        <source>The new loan&apos;s annual rate in percent</source>
        <translation>Jahreszins des neuen Darlehens in Prozent</translation>
    </message>
    <message>
        <source>The new loan&apos;s term in years</source>
        <translation>Laufzeit des neuen Darlehens in Jahren</translation>
    </message>
    <message>
        <source>The new loan&apos;s pay cycle (default: the loan&apos;s own)</source>
        <translation>Zahlungsweise des neuen Darlehens (Vorgabe: die des Darlehens)</translation>
    </message>
    <message>
        <source>The new loan&apos;s compounding (default: the loan&apos;s own)</source>
        <translation>Zinsverrechnung des neuen Darlehens (Vorgabe: die des Darlehens)</translation>
    </message>
    <message>
        <source>Closing costs, an amount</source>
        <translation>Abschlusskosten, ein Betrag</translation>
    </message>
    <message>
        <source>Points, a percent of the new amount</source>
        <translation>Punkte, ein Prozentsatz des neuen Betrags</translation>
    </message>
    <message>
        <source>The costs are added to the new loan, not paid in cash</source>
        <translation>Die Kosten werden zum neuen Darlehen geschlagen, nicht bar gezahlt</translation>
    </message>
    <message>
        <source>The closing costs are no finance charge (the points still are)</source>
        <translation>Die Abschlusskosten sind keine Finanzierungskosten (die Punkte schon)</translation>
    </message>
    <message>
        <source>Cash taken out, added to the new amount</source>
        <translation>Ausgezahltes Geld, zum neuen Betrag geschlagen</translation>
    </message>
    <message>
        <source>calendar-year: the payments summed by the calendar year of their dates (as text to calendar-years.txt, or as csv or json)</source>
        <translation>calendar-year: die Zahlungen nach dem Kalenderjahr ihrer Daten summiert (als Text nach calendar-years.txt, oder als csv oder json)</translation>
    </message>
</context>
<context>
    <name>CompareWindow</name>
    <message>
        <source>Check two to four loans to compare them.</source>
        <translation>Haken Sie zwei bis vier Darlehen an, um sie zu vergleichen.</translation>
    </message>
    <message>
        <source>At most four loans: uncheck one to choose another.</source>
        <translation>Höchstens vier Darlehen: entfernen Sie einen Haken, um ein anderes zu wählen.</translation>
    </message>
    <message>
        <source>Compare Loans</source>
        <translation>Darlehen vergleichen</translation>
    </message>
    <message>
        <source>Loans to compare</source>
        <translation>Zu vergleichende Darlehen</translation>
    </message>
    <message>
        <source>Comparison of the loans</source>
        <translation>Vergleich der Darlehen</translation>
    </message>
    <message>
        <source>Balances of the loans chart</source>
        <translation>Diagramm der Restschulden der Darlehen</translation>
    </message>
    <message>
        <source>C&amp;opy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>&amp;Export...</source>
        <translation>&amp;Exportieren...</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Schließen</translation>
    </message>
    <message>
        <source>The loan cannot be read: %1.</source>
        <translation>Das Darlehen kann nicht gelesen werden: %1.</translation>
    </message>
    <message>
        <source>it is no longer in the portfolio</source>
        <translation>es ist nicht mehr im Portfolio</translation>
    </message>
    <message>
        <source>Export Comparison</source>
        <translation>Vergleich exportieren</translation>
    </message>
    <message>
        <source>CSV file (*.csv);;ALL (*.*)</source>
        <translation>CSV-Datei (*.csv);;ALLE (*.*)</translation>
    </message>
    <message>
        <source>File Write Error</source>
        <translation>Fehler beim Schreiben der Datei</translation>
    </message>
    <message>
        <source>The comparison could not be written to %1.  Error: %2.</source>
        <translation>Der Vergleich konnte nicht nach %1 geschrieben werden.  Fehler: %2.</translation>
    </message>
    <message>
        <source>Comparison written to %1.</source>
        <translation>Vergleich nach %1 geschrieben.</translation>
    </message>
</context>
<context>
    <name>ComparisonTable</name>
    <message>
        <source>Loan</source>
        <translation>Darlehen</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Betrag</translation>
    </message>
    <message>
        <source>Interest rate</source>
        <translation>Zinssatz</translation>
    </message>
    <message>
        <source>Term</source>
        <translation>Laufzeit</translation>
    </message>
    <message>
        <source>Pay cycle</source>
        <translation>Zahlungsweise</translation>
    </message>
    <message>
        <source>Compounding</source>
        <translation>Verrechnung</translation>
    </message>
    <message>
        <source>Extra payment</source>
        <translation>Sonderzahlung</translation>
    </message>
    <message>
        <source>Refused</source>
        <translation>Abgelehnt</translation>
    </message>
    <message>
        <source>Payment</source>
        <translation>Rate</translation>
    </message>
    <message>
        <source>Monthly outlay</source>
        <translation>Monatliche Ausgaben</translation>
    </message>
    <message>
        <source>Number of payments</source>
        <translation>Anzahl der Zahlungen</translation>
    </message>
    <message>
        <source>Paid off</source>
        <translation>Abbezahlt</translation>
    </message>
    <message>
        <source>Total interest</source>
        <translation>Zinsen gesamt</translation>
    </message>
    <message>
        <source>Total paid</source>
        <translation>Gezahlt gesamt</translation>
    </message>
    <message>
        <source>Interest against the first</source>
        <translation>Zinsen gegenüber dem ersten</translation>
    </message>
    <message>
        <source>Total paid against the first</source>
        <translation>Gezahlt gesamt gegenüber dem ersten</translation>
    </message>
    <message>
        <source>Monthly outlay against the first</source>
        <translation>Monatliche Ausgaben gegenüber dem ersten</translation>
    </message>
    <message>
        <source>Payments against the first</source>
        <translation>Zahlungen gegenüber dem ersten</translation>
    </message>
    <message>
        <source>Time to pay off against the first</source>
        <translation>Tilgungsdauer gegenüber dem ersten</translation>
    </message>
    <message>
        <source>Time to pay off against the first (months)</source>
        <translation>Tilgungsdauer gegenüber dem ersten (Monate)</translation>
    </message>
    <message>
        <source>Paid off against the first</source>
        <translation>Abbezahlt gegenüber dem ersten</translation>
    </message>
    <message>
        <source>Paid off against the first (days)</source>
        <translation>Abbezahlt gegenüber dem ersten (Tage)</translation>
    </message>
    <message>
        <source>no date</source>
        <translation>kein Datum</translation>
    </message>
    <message>
        <source>the same</source>
        <translation>gleich</translation>
    </message>
    <message>
        <source>%1 less</source>
        <translation>%1 weniger</translation>
    </message>
    <message>
        <source>%1 more</source>
        <translation>%1 mehr</translation>
    </message>
    <message>
        <source>%1 fewer</source>
        <translation>%1 weniger</translation>
    </message>
    <message>
        <source>%1 shorter</source>
        <translation>%1 kürzer</translation>
    </message>
    <message>
        <source>%1 longer</source>
        <translation>%1 länger</translation>
    </message>
    <message>
        <source>%1 earlier</source>
        <translation>%1 früher</translation>
    </message>
    <message>
        <source>%1 later</source>
        <translation>%1 später</translation>
    </message>
    <message>
        <source>Highest payment</source>
        <translation>Höchste Rate</translation>
    </message>
    <message>
        <source>Highest payment from</source>
        <translation>Höchste Rate ab</translation>
    </message>
    <message>
        <source>payment %1</source>
        <translation>Zahlung %1</translation>
    </message>
    <message>
        <source>Highest payment from (payment)</source>
        <translation>Höchste Rate ab (Zahlung)</translation>
    </message>
    <message>
        <source>Highest payment from (date)</source>
        <translation>Höchste Rate ab (Datum)</translation>
    </message>
    <message>
        <source>Highest rate</source>
        <translation>Höchster Zinssatz</translation>
    </message>
</context>
<context>
    <name>Duration</name>
    <message>
        <source>1 week</source>
        <translation>1 Woche</translation>
    </message>
    <message>
        <source>%1 weeks</source>
        <translation>%1 Wochen</translation>
    </message>
    <message>
        <source>1 month</source>
        <translation>1 Monat</translation>
    </message>
    <message>
        <source>%1 months</source>
        <translation>%1 Monate</translation>
    </message>
    <message>
        <source>1 year</source>
        <translation>1 Jahr</translation>
    </message>
    <message>
        <source>%1 years</source>
        <translation>%1 Jahre</translation>
    </message>
    <message>
        <source>less than a month</source>
        <translation>weniger als einen Monat</translation>
    </message>
    <message>
        <source>the same day</source>
        <translation>derselbe Tag</translation>
    </message>
    <message>
        <source>1 day</source>
        <translation>1 Tag</translation>
    </message>
    <message>
        <source>%1 days</source>
        <translation>%1 Tage</translation>
    </message>
</context>
<context>
    <name>Entry</name>
    <message>
        <source>Type a number such as %1 (digits, commas between groups of three, a decimal point).</source>
        <translation>Geben Sie eine Zahl wie %1 ein (Ziffern, Kommas zwischen Dreiergruppen, ein Dezimalpunkt).</translation>
    </message>
    <message>
        <source>%1 is negative, and this field takes only amounts of 0 or more.</source>
        <translation>%1 ist negativ, und dieses Feld nimmt nur Beträge von 0 oder mehr.</translation>
    </message>
    <message>
        <source>%1 is too large for this field: it holds at most %2.</source>
        <translation>%1 ist zu groß für dieses Feld: es fasst höchstens %2.</translation>
    </message>
    <message>
        <source>The text is too long for this field, which holds %1 characters (a letter with an accent or a symbol counts as two or more).</source>
        <translation>Der Text ist zu lang für dieses Feld, das %1 Zeichen fasst (ein Buchstabe mit Akzent oder ein Symbol zählt als zwei oder mehr).</translation>
    </message>
    <message>
        <source>Invalid Entry</source>
        <translation>Ungültige Eingabe</translation>
    </message>
    <message>
        <source>This field does not take a number.</source>
        <translation>Dieses Feld nimmt keine Zahl.</translation>
    </message>
    <message>
        <source>%1 is not a number.</source>
        <translation>%1 ist keine Zahl.</translation>
    </message>
    <message>
        <source>%1 is not a number here: type a negative amount with a minus sign.</source>
        <translation>%1 ist hier keine Zahl: geben Sie einen negativen Betrag mit Minuszeichen ein.</translation>
    </message>
    <message>
        <source>%1 is not a number: it has more than one decimal point.</source>
        <translation>%1 ist keine Zahl: sie hat mehr als einen Dezimalpunkt.</translation>
    </message>
    <message>
        <source>%1 is not a number: a comma must separate groups of three digits.</source>
        <translation>%1 ist keine Zahl: ein Komma muss Gruppen von drei Ziffern trennen.</translation>
    </message>
    <message>
        <source>%1 is too large for this field: at most %2 digits before the decimal point.</source>
        <translation>%1 ist zu groß für dieses Feld: höchstens %2 Stellen vor dem Dezimalpunkt.</translation>
    </message>
    <message>
        <source>This field does not take a date.</source>
        <translation>Dieses Feld nimmt kein Datum.</translation>
    </message>
    <message>
        <source>month%1day%1year, for example 2%11%12000</source>
        <translation>Monat%1Tag%1Jahr, zum Beispiel 2%11%12000</translation>
    </message>
    <message>
        <source>month%1year, for example 02%12000</source>
        <translation>Monat%1Jahr, zum Beispiel 02%12000</translation>
    </message>
    <message>
        <source>month%1year, for example 02%100</source>
        <translation>Monat%1Jahr, zum Beispiel 02%100</translation>
    </message>
    <message>
        <source>%1 is not a date: type it as %2.</source>
        <translation>%1 ist kein Datum: geben Sie es als %2 ein.</translation>
    </message>
    <message>
        <source>%1 is not a date: the month must be from 1 to 12.</source>
        <translation>%1 ist kein Datum: der Monat muss von 1 bis 12 gehen.</translation>
    </message>
    <message>
        <source>%1 is not a date: the year must be from 1801 to 9999.</source>
        <translation>%1 ist kein Datum: das Jahr muss von 1801 bis 9999 gehen.</translation>
    </message>
    <message>
        <source>%1 is not a date: %2 %3 has %4 days.</source>
        <translation>%1 ist kein Datum: %2 %3 hat %4 Tage.</translation>
    </message>
</context>
<context>
    <name>ExtraPaymentsWindow</name>
    <message>
        <source>One time</source>
        <translation>Einmalig</translation>
    </message>
    <message>
        <source>Every payment</source>
        <translation>Jede Zahlung</translation>
    </message>
    <message>
        <source>Once a year</source>
        <translation>Einmal im Jahr</translation>
    </message>
    <message>
        <source>Once a year, growing</source>
        <translation>Einmal im Jahr, steigend</translation>
    </message>
    <message>
        <source>Payment</source>
        <translation>Zahlung</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>The end</source>
        <translation>Das Ende</translation>
    </message>
    <message>
        <source>Anniversary</source>
        <translation>Jahrestag</translation>
    </message>
    <message>
        <source>January</source>
        <translation>Januar</translation>
    </message>
    <message>
        <source>February</source>
        <translation>Februar</translation>
    </message>
    <message>
        <source>March</source>
        <translation>März</translation>
    </message>
    <message>
        <source>April</source>
        <translation>April</translation>
    </message>
    <message>
        <source>May</source>
        <translation>Mai</translation>
    </message>
    <message>
        <source>June</source>
        <translation>Juni</translation>
    </message>
    <message>
        <source>July</source>
        <translation>Juli</translation>
    </message>
    <message>
        <source>August</source>
        <translation>August</translation>
    </message>
    <message>
        <source>September</source>
        <translation>September</translation>
    </message>
    <message>
        <source>October</source>
        <translation>Oktober</translation>
    </message>
    <message>
        <source>November</source>
        <translation>November</translation>
    </message>
    <message>
        <source>December</source>
        <translation>Dezember</translation>
    </message>
    <message>
        <source>Add Extra Payments</source>
        <translation>Sonderzahlungen hinzufügen</translation>
    </message>
    <message>
        <source>Kind:</source>
        <translation>Art:</translation>
    </message>
    <message>
        <source>How often the extra amount is paid</source>
        <translation>Wie oft der zusätzliche Betrag gezahlt wird</translation>
    </message>
    <message>
        <source>Extra amount:</source>
        <translation>Zusatzbetrag:</translation>
    </message>
    <message>
        <source>Added to each payment the rule covers</source>
        <translation>Wird zu jeder Zahlung addiert, die die Regel erfasst</translation>
    </message>
    <message>
        <source>On or from:</source>
        <translation>Am oder ab:</translation>
    </message>
    <message>
        <source>The first payment: by its number or its date</source>
        <translation>Die erste Zahlung: nach Nummer oder Datum</translation>
    </message>
    <message>
        <source>Payment number</source>
        <translation>Zahlungsnummer</translation>
    </message>
    <message>
        <source>The first payment on or after this date</source>
        <translation>Die erste Zahlung an oder nach diesem Datum</translation>
    </message>
    <message>
        <source>To:</source>
        <translation>Bis:</translation>
    </message>
    <message>
        <source>The last payment: the end, by its number or its date</source>
        <translation>Die letzte Zahlung: das Ende, nach Nummer oder Datum</translation>
    </message>
    <message>
        <source>The last payment on or before this date</source>
        <translation>Die letzte Zahlung an oder vor diesem Datum</translation>
    </message>
    <message>
        <source>Each year in:</source>
        <translation>Jedes Jahr im:</translation>
    </message>
    <message>
        <source>The month of each year&apos;s extra payment</source>
        <translation>Der Monat der jährlichen Sonderzahlung</translation>
    </message>
    <message>
        <source>Growing by (%):</source>
        <translation>Steigend um (%):</translation>
    </message>
    <message>
        <source>Percent the amount grows by each year</source>
        <translation>Prozent, um die der Betrag jedes Jahr steigt</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>Add these amounts to the payments</source>
        <translation>Diese Beträge zu den Zahlungen addieren</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>The extra amount must be more than zero.</source>
        <translation>Der Zusatzbetrag muss größer als null sein.</translation>
    </message>
    <message>
        <source>The loan has no first payment date: give payment numbers, or the loan&apos;s anniversary.</source>
        <translation>Das Darlehen hat kein Datum der ersten Zahlung: geben Sie Zahlungsnummern an oder den Jahrestag des Darlehens.</translation>
    </message>
    <message>
        <source>Give a date.</source>
        <translation>Geben Sie ein Datum an.</translation>
    </message>
    <message>
        <source>Payment numbers start at 1.</source>
        <translation>Zahlungsnummern beginnen bei 1.</translation>
    </message>
    <message>
        <source>The extra payments end before they start.</source>
        <translation>Die Sonderzahlungen enden, bevor sie beginnen.</translation>
    </message>
    <message>
        <source>Choose a month, or the loan&apos;s anniversary.</source>
        <translation>Wählen Sie einen Monat oder den Jahrestag des Darlehens.</translation>
    </message>
    <message>
        <source>An amount cannot shrink by more than 100 % a year.</source>
        <translation>Ein Betrag kann nicht um mehr als 100 % im Jahr schrumpfen.</translation>
    </message>
    <message>
        <source>The payment of period %1 would be too large for a payment.</source>
        <translation>Die Zahlung der Periode %1 wäre zu groß für eine Zahlung.</translation>
    </message>
</context>
<context>
    <name>FileDialogs</name>
    <message>
        <source>ALL (*.*)</source>
        <translation>ALLE (*.*)</translation>
    </message>
</context>
<context>
    <name>LoanCharts</name>
    <message>
        <source>
Regular payment: %1</source>
        <translation>
Regelmäßige Rate: %1</translation>
    </message>
    <message>
        <source>
Annual rate: %1 %</source>
        <translation>
Jahreszins: %1 %</translation>
    </message>
    <message>
        <source>%1Regular payment from %2 to %3 at most; rate from %4 % to %5 % at most.</source>
        <translation>%1Regelmäßige Rate von %2 bis höchstens %3; Zinssatz von %4 % bis höchstens %5 %.</translation>
    </message>
    <message>
        <source>Payment and rate of %1</source>
        <translation>Rate und Zinssatz von %1</translation>
    </message>
    <message>
        <source>Payment number</source>
        <translation>Zahlungsnummer</translation>
    </message>
    <message>
        <source>Regular payment</source>
        <translation>Regelmäßige Rate</translation>
    </message>
    <message>
        <source>Annual rate (%)</source>
        <translation>Jahreszins (%)</translation>
    </message>
    <message>
        <source>Annual rate</source>
        <translation>Jahreszins</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Not calculated: %1</source>
        <translation>Nicht berechnet: %1</translation>
    </message>
    <message>
        <source>Edit Payments</source>
        <translation>Zahlungen bearbeiten</translation>
    </message>
    <message>
        <source>Loans</source>
        <translation>Darlehen</translation>
    </message>
    <message>
        <source>Opened read-only: changes are not stored</source>
        <translation>Schreibgeschützt geöffnet: Änderungen werden nicht gespeichert</translation>
    </message>
    <message>
        <source>The portfolio is opened read-only: nothing can be stored. Save a Copy… makes one you can change.</source>
        <translation>Das Portfolio ist schreibgeschützt geöffnet: nichts kann gespeichert werden. Kopie speichern… legt eines an, das Sie ändern können.</translation>
    </message>
    <message>
        <source>A result of the calculation cannot be typed.</source>
        <translation>Ein Ergebnis der Berechnung kann nicht eingegeben werden.</translation>
    </message>
    <message>
        <source>The line under the results cannot be typed.</source>
        <translation>Die Zeile unter den Ergebnissen kann nicht eingegeben werden.</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;New Quillon File...</source>
        <translation>&amp;Neue Quillon-Datei...</translation>
    </message>
    <message>
        <source>&amp;Open Quillon File ...</source>
        <translation>Quillon-Datei ö&amp;ffnen ...</translation>
    </message>
    <message>
        <source>&amp;Save Quillon File As ...</source>
        <translation>Quillon-Datei &amp;speichern unter ...</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Mortgage</source>
        <translation>Hy&amp;pothek</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Neu</translation>
    </message>
    <message>
        <source>D&amp;uplicate</source>
        <translation>&amp;Duplizieren</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Löschen</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>&amp;Revert Loan</source>
        <translation>Darlehen &amp;zurücksetzen</translation>
    </message>
    <message>
        <source>Sol&amp;ve For...</source>
        <translation>Zielwert s&amp;uchen...</translation>
    </message>
    <message>
        <source>&amp;Tables</source>
        <translation>&amp;Tabellen</translation>
    </message>
    <message>
        <source>View &amp;Amortization Table</source>
        <translation>&amp;Tilgungsplan anzeigen</translation>
    </message>
    <message>
        <source>&amp;Charts...</source>
        <translation>&amp;Diagramme...</translation>
    </message>
    <message>
        <source>C&amp;ompare Loans...</source>
        <translation>Darlehen &amp;vergleichen...</translation>
    </message>
    <message>
        <source>&amp;Edit Payment Tables</source>
        <translation>Zahlungstabellen &amp;bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;How to Use Quillon ...</source>
        <translation>&amp;Anleitung zu Quillon ...</translation>
    </message>
    <message>
        <source>Sea&amp;rch Quillon Help...</source>
        <translation>Quillon-Hilfe &amp;durchsuchen...</translation>
    </message>
    <message>
        <source>&amp;Go to Quillon Home Page...</source>
        <translation>Zur Quillon-&amp;Startseite...</translation>
    </message>
    <message>
        <source>Go to &amp;Marrowind...</source>
        <translation>Zu &amp;Marrowind...</translation>
    </message>
    <message>
        <source>&amp;About Quillon ...</source>
        <translation>Ü&amp;ber Quillon ...</translation>
    </message>
    <message>
        <source>Monthly</source>
        <translation>Monatlich</translation>
    </message>
    <message>
        <source>Weekly</source>
        <translation>Wöchentlich</translation>
    </message>
    <message>
        <source>Bi-Weekly</source>
        <translation>Zweiwöchentlich</translation>
    </message>
    <message>
        <source>Bi-Monthly</source>
        <translation>Halbmonatlich</translation>
    </message>
    <message>
        <source>Bi-Annual</source>
        <translation>Halbjährlich</translation>
    </message>
    <message>
        <source>Annually</source>
        <translation>Jährlich</translation>
    </message>
    <message>
        <source>Bi-Weekly: 1/2 monthly payment</source>
        <translation>Zweiwöchentlich: 1/2 Monatsrate</translation>
    </message>
    <message>
        <source>Bi-Monthly: 1/2 monthly payment</source>
        <translation>Halbmonatlich: 1/2 Monatsrate</translation>
    </message>
    <message>
        <source>Mortage List</source>
        <translation>Hypothekenliste</translation>
    </message>
    <message>
        <source>ADD</source>
        <translation>NEU</translation>
    </message>
    <message>
        <source>Add New Mortgage</source>
        <translation>Neue Hypothek anlegen</translation>
    </message>
    <message>
        <source>COPY</source>
        <translation>KOPIE</translation>
    </message>
    <message>
        <source>Create Duplicate Mortgage</source>
        <translation>Hypothek duplizieren</translation>
    </message>
    <message>
        <source>DELETE</source>
        <translation>LÖSCHEN</translation>
    </message>
    <message>
        <source>Delete Mortgage</source>
        <translation>Hypothek löschen</translation>
    </message>
    <message>
        <source>SAVE</source>
        <translation>SICHERN</translation>
    </message>
    <message>
        <source>Save Mortgage Contents</source>
        <translation>Inhalt der Hypothek speichern</translation>
    </message>
    <message>
        <source>Amortization Table</source>
        <translation>Tilgungsplan</translation>
    </message>
    <message>
        <source>View and Print Amortization Table</source>
        <translation>Tilgungsplan ansehen und drucken</translation>
    </message>
    <message>
        <source>Edit Payment Schedule</source>
        <translation>Zahlungsplan bearbeiten</translation>
    </message>
    <message>
        <source>Calculate</source>
        <translation>Berechnen</translation>
    </message>
    <message>
        <source>Run Calculations</source>
        <translation>Berechnungen ausführen</translation>
    </message>
    <message>
        <source>Show only Yearly</source>
        <translation>Nur jährlich zeigen</translation>
    </message>
    <message>
        <source>Select type of Amortization Table</source>
        <translation>Art des Tilgungsplans wählen</translation>
    </message>
    <message>
        <source>Mortage name</source>
        <translation>Bezeichnung</translation>
    </message>
    <message>
        <source>Enter in a name for this mortgage</source>
        <translation>Geben Sie einen Namen für diese Hypothek ein</translation>
    </message>
    <message>
        <source>Term (years)</source>
        <translation>Laufzeit (Jahre)</translation>
    </message>
    <message>
        <source>Enter the length in years for the loan</source>
        <translation>Geben Sie die Laufzeit des Darlehens in Jahren ein</translation>
    </message>
    <message>
        <source>Home value</source>
        <translation>Hauswert</translation>
    </message>
    <message>
        <source>Enter the home&apos;s value when the loan was made, to see when PMI ends</source>
        <translation>Geben Sie den Wert des Hauses bei Abschluss des Darlehens ein, um zu sehen, wann die PMI endet</translation>
    </message>
    <message>
        <source>Interest rate</source>
        <translation>Zinssatz</translation>
    </message>
    <message>
        <source>Enter the interest rate for the loan</source>
        <translation>Geben Sie den Zinssatz des Darlehens ein</translation>
    </message>
    <message>
        <source>Compounded</source>
        <translation>Verrechnung</translation>
    </message>
    <message>
        <source>If you don&apos;t know leave blank and monthly will be used.</source>
        <translation>Wenn Sie es nicht wissen, lassen Sie es leer; dann gilt monatlich.</translation>
    </message>
    <message>
        <source>Loan amount</source>
        <translation>Darlehensbetrag</translation>
    </message>
    <message>
        <source>Enter total amount of loan</source>
        <translation>Geben Sie den Gesamtbetrag des Darlehens ein</translation>
    </message>
    <message>
        <source>Pay Cycle</source>
        <translation>Zahlungsweise</translation>
    </message>
    <message>
        <source>Enter how often you pay your mortgage bill.</source>
        <translation>Geben Sie ein, wie oft Sie Ihre Hypothekenrate zahlen.</translation>
    </message>
    <message>
        <source>Extra payment</source>
        <translation>Sonderzahlung</translation>
    </message>
    <message>
        <source>Enter any extra you pay every month</source>
        <translation>Geben Sie ein, was Sie jeden Monat zusätzlich zahlen</translation>
    </message>
    <message>
        <source>Date of loan</source>
        <translation>Darlehensdatum</translation>
    </message>
    <message>
        <source>Date of your first payment</source>
        <translation>Datum Ihrer ersten Zahlung</translation>
    </message>
    <message>
        <source>Payment</source>
        <translation>Rate</translation>
    </message>
    <message>
        <source>Remaining Loan</source>
        <translation>Restschuld</translation>
    </message>
    <message>
        <source>Paid off Date</source>
        <translation>Abbezahlt am</translation>
    </message>
    <message>
        <source>Monthly PMI:</source>
        <translation>Monatliche PMI:</translation>
    </message>
    <message>
        <source>Annual Taxes:</source>
        <translation>Jährliche Steuern:</translation>
    </message>
    <message>
        <source>Monthly Insurance:</source>
        <translation>Monatl. Versicherung:</translation>
    </message>
    <message>
        <source>Total Payment = </source>
        <translation>Gesamtrate = </translation>
    </message>
    <message>
        <source>Monthly outlay</source>
        <translation>Monatliche Ausgaben</translation>
    </message>
    <message>
        <source>Total Interest</source>
        <translation>Zinsen gesamt</translation>
    </message>
    <message>
        <source>Total Paid</source>
        <translation>Gezahlt gesamt</translation>
    </message>
    <message>
        <source>Open &amp;Recent</source>
        <translation>&amp;Zuletzt geöffnet</translation>
    </message>
    <message>
        <source>Restore &amp;Backup...</source>
        <translation>Sicherung &amp;wiederherstellen...</translation>
    </message>
    <message>
        <source>Re&amp;finance...</source>
        <translation>Um&amp;schulden...</translation>
    </message>
    <message>
        <source>By Calendar Year</source>
        <translation>Nach Kalenderjahr</translation>
    </message>
    <message>
        <source>Sum the table by the calendar year of the payments&apos; dates, as a tax return counts them</source>
        <translation>Den Plan nach dem Kalenderjahr der Zahlungsdaten summieren, wie eine Steuererklärung sie zählt</translation>
    </message>
    <message>
        <source>Rate &amp;Changes…</source>
        <translation>Zins&amp;änderungen…</translation>
    </message>
    <message>
        <source>Rate Changes…: changes of the rate and an adjustable-rate plan</source>
        <translation>Zinsänderungen…: Änderungen des Zinssatzes und ein variabler Zinsplan</translation>
    </message>
</context>
<context>
    <name>Months</name>
    <message>
        <source>January</source>
        <translation>Januar</translation>
    </message>
    <message>
        <source>February</source>
        <translation>Februar</translation>
    </message>
    <message>
        <source>March</source>
        <translation>März</translation>
    </message>
    <message>
        <source>April</source>
        <translation>April</translation>
    </message>
    <message>
        <source>May</source>
        <translation>Mai</translation>
    </message>
    <message>
        <source>June</source>
        <translation>Juni</translation>
    </message>
    <message>
        <source>July</source>
        <translation>Juli</translation>
    </message>
    <message>
        <source>August</source>
        <translation>August</translation>
    </message>
    <message>
        <source>September</source>
        <translation>September</translation>
    </message>
    <message>
        <source>October</source>
        <translation>Oktober</translation>
    </message>
    <message>
        <source>November</source>
        <translation>November</translation>
    </message>
    <message>
        <source>December</source>
        <translation>Dezember</translation>
    </message>
</context>
<context>
    <name>Notices</name>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>This is the first start of Quillon in this folder, so a new
portfolio file named Newfile.tvq has been created and opened.

To give it another name, choose &quot;Save Quillon File As ...&quot;
from the File menu.
To work with a portfolio you already have, choose
&quot;Open Quillon File ...&quot; from the File menu.

Next time Quillon opens the last file you used.</source>
        <translation>Quillon startet zum ersten Mal in diesem Ordner, daher wurde eine neue
Portfolio-Datei namens Newfile.tvq angelegt und geöffnet.

Um ihr einen anderen Namen zu geben, wählen Sie „Quillon-Datei speichern
unter ...“ im Menü Datei.
Um mit einem vorhandenen Portfolio zu arbeiten, wählen Sie
„Quillon-Datei öffnen ...“ im Menü Datei.

Beim nächsten Mal öffnet Quillon die zuletzt benutzte Datei.</translation>
    </message>
    <message>
        <source>New File Opened</source>
        <translation>Neue Datei geöffnet</translation>
    </message>
    <message>
        <source>First Time User</source>
        <translation>Erster Start</translation>
    </message>
    <message>
        <source>How to Add Book Entries</source>
        <translation>Einträge anlegen</translation>
    </message>
    <message>
        <source>Please press ADD to enter a new Book.</source>
        <translation>Bitte drücken Sie NEU, um einen neuen Eintrag anzulegen.</translation>
    </message>
</context>
<context>
    <name>PaymentTableWindow</name>
    <message>
        <source>Payment of period %1</source>
        <translation>Zahlung der Periode %1</translation>
    </message>
    <message>
        <source>%1 %2 payment</source>
        <translation>Zahlung %1 %2</translation>
    </message>
    <message>
        <source>10 Years</source>
        <translation>10 Jahre</translation>
    </message>
    <message>
        <source>20 Years</source>
        <translation>20 Jahre</translation>
    </message>
    <message>
        <source>30 Years</source>
        <translation>30 Jahre</translation>
    </message>
    <message>
        <source>Payments</source>
        <translation>Zahlungen</translation>
    </message>
    <message>
        <source>Add Extra Payments…</source>
        <translation>Sonderzahlungen hinzufügen…</translation>
    </message>
    <message>
        <source>Add extra payments to many periods by a rule</source>
        <translation>Sonderzahlungen per Regel zu vielen Perioden hinzufügen</translation>
    </message>
    <message>
        <source>Payment:</source>
        <translation>Rate:</translation>
    </message>
    <message>
        <source>Calculate</source>
        <translation>Berechnen</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Save Month and Exit</source>
        <translation>Monat speichern und beenden</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Zurücksetzen</translation>
    </message>
    <message>
        <source>Reset all payments to original amount</source>
        <translation>Alle Zahlungen auf den ursprünglichen Betrag zurücksetzen</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Year %1</source>
        <translation>Jahr %1</translation>
    </message>
    <message>
        <source>Payment %1</source>
        <translation>Zahlung %1</translation>
    </message>
    <message>
        <source>Enter Monthly Payment</source>
        <translation>Monatliche Zahlung eingeben</translation>
    </message>
    <message>
        <source>Enter Bi-Monthly Payment</source>
        <translation>Halbmonatliche Zahlung eingeben</translation>
    </message>
    <message>
        <source>Enter Bi-Weekly Payment</source>
        <translation>Zweiwöchentliche Zahlung eingeben</translation>
    </message>
    <message>
        <source>Enter Bi-Annual Payment</source>
        <translation>Halbjährliche Zahlung eingeben</translation>
    </message>
    <message>
        <source>Enter Annual Payment</source>
        <translation>Jährliche Zahlung eingeben</translation>
    </message>
    <message>
        <source>Paid off: %1</source>
        <translation>Abbezahlt: %1</translation>
    </message>
    <message>
        <source>Paid off: no first payment date</source>
        <translation>Abbezahlt: kein Datum der ersten Zahlung</translation>
    </message>
    <message>
        <source>Payments: %1</source>
        <translation>Zahlungen: %1</translation>
    </message>
    <message>
        <source>Total interest: %1</source>
        <translation>Zinsen gesamt: %1</translation>
    </message>
    <message>
        <source>No extra payments: the plain schedule</source>
        <translation>Keine Sonderzahlungen: der einfache Plan</translation>
    </message>
    <message>
        <source>A year label cannot be changed.</source>
        <translation>Eine Jahresbeschriftung kann nicht geändert werden.</translation>
    </message>
</context>
<context>
    <name>PmiEnd</name>
    <message>
        <source>payment %1</source>
        <translation>Zahlung %1</translation>
    </message>
    <message>
        <source>with payment %1</source>
        <translation>mit Zahlung %1</translation>
    </message>
    <message>
        <source>; can be cancelled from the start</source>
        <translation>; von Anfang an kündbar</translation>
    </message>
    <message>
        <source>; can be cancelled from %1</source>
        <translation>; kündbar ab %1</translation>
    </message>
    <message>
        <source>The home value must not be negative.</source>
        <translation>Der Wert des Hauses darf nicht negativ sein.</translation>
    </message>
    <message>
        <source>No PMI is due: the loan starts at or below 78 % of the home&apos;s value</source>
        <translation>Keine PMI fällig: das Darlehen beginnt bei höchstens 78 % des Hauswerts</translation>
    </message>
    <message>
        <source>PMI ended %1 (78 % of the home&apos;s value); it is no longer in the total payment</source>
        <translation>Die PMI endete: %1 (78 % des Hauswerts); sie ist nicht mehr in der Gesamtrate</translation>
    </message>
    <message>
        <source>PMI ends with the loan&apos;s last payment, %1%2</source>
        <translation>Die PMI endet mit der letzten Zahlung des Darlehens, %1%2</translation>
    </message>
    <message>
        <source>PMI ends %1 (78 % of the home&apos;s value)%2</source>
        <translation>Die PMI endet: %1 (78 % des Hauswerts)%2</translation>
    </message>
    <message>
        <source>PMI does not end within the term%1</source>
        <translation>Die PMI endet nicht innerhalb der Laufzeit%1</translation>
    </message>
    <message>
        <source>the start</source>
        <translation>Beginn</translation>
    </message>
    <message>
        <source>Cancelling PMI from %1 saves %2: its payments from then to the automatic end</source>
        <translation>PMI-Kündigung ab %1 spart %2: ihre Zahlungen von da bis zum automatischen Ende</translation>
    </message>
    <message>
        <source>Cancelling PMI from %1 saves %2: its payments from then to the loan&apos;s last payment</source>
        <translation>PMI-Kündigung ab %1 spart %2: ihre Zahlungen von da bis zur letzten Zahlung des Darlehens</translation>
    </message>
</context>
<context>
    <name>Portfolio</name>
    <message>
        <source>This portfolio is opened read-only: changes cannot be saved.</source>
        <translation>Dieses Portfolio ist schreibgeschützt geöffnet: Änderungen können nicht gespeichert werden.</translation>
    </message>
    <message>
        <source>Unfinished Change: %1</source>
        <translation>Unvollendete Änderung: %1</translation>
    </message>
    <message>
        <source>This portfolio has an unfinished change from %1. Finish undoing it? A copy is kept.</source>
        <translation>Dieses Portfolio hat eine unvollendete Änderung vom %1. Die Rücknahme abschließen? Eine Kopie wird aufbewahrt.</translation>
    </message>
    <message>
        <source>Can&apos;t Add First Record</source>
        <translation>Erster Datensatz kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>Can&apos;t Create File</source>
        <translation>Datei kann nicht erstellt werden</translation>
    </message>
    <message>
        <source> (read-only)</source>
        <translation> (schreibgeschützt)</translation>
    </message>
    <message>
        <source>Can&apos;t Open Quillon File</source>
        <translation>Quillon-Datei kann nicht geöffnet werden</translation>
    </message>
    <message>
        <source>The portfolio %1 could not be opened: %2. The file was not changed.</source>
        <translation>Das Portfolio %1 konnte nicht geöffnet werden: %2. Die Datei wurde nicht verändert.</translation>
    </message>
    <message>
        <source>Can&apos;t Use Quillon Settings</source>
        <translation>Quillon-Einstellungen nicht verwendbar</translation>
    </message>
    <message>
        <source>The settings file %1 could not be used: %2. Quillon goes on without it and leaves the file as it is.</source>
        <translation>Die Einstellungsdatei %1 konnte nicht verwendet werden: %2. Quillon macht ohne sie weiter und lässt die Datei, wie sie ist.</translation>
    </message>
    <message>
        <source>Create a New Quillon File</source>
        <translation>Neue Quillon-Datei erstellen</translation>
    </message>
    <message>
        <source>%1 is the portfolio that is open. Choose another name for the new portfolio.</source>
        <translation>%1 ist das geöffnete Portfolio. Wählen Sie einen anderen Namen für das neue Portfolio.</translation>
    </message>
    <message>
        <source>%1 is open in another program and was not replaced.</source>
        <translation>%1 ist in einem anderen Programm geöffnet und wurde nicht ersetzt.</translation>
    </message>
    <message>
        <source>Save Quillon File As ...</source>
        <translation>Quillon-Datei speichern unter ...</translation>
    </message>
    <message>
        <source>%1 is the portfolio that is open. Choose another name for the copy.</source>
        <translation>%1 ist das geöffnete Portfolio. Wählen Sie einen anderen Namen für die Kopie.</translation>
    </message>
    <message>
        <source>Can&apos;t Copy Quillon</source>
        <translation>Quillon-Datei kann nicht kopiert werden</translation>
    </message>
    <message>
        <source>Read-Only Quillon File</source>
        <translation>Schreibgeschützte Quillon-Datei</translation>
    </message>
    <message>
        <source>Open or create a portfolio first.</source>
        <translation>Öffnen oder erstellen Sie zuerst ein Portfolio.</translation>
    </message>
    <message>
        <source>Can&apos;t Get Element</source>
        <translation>Element nicht abrufbar</translation>
    </message>
    <message>
        <source>Can&apos;t Select Quillon File</source>
        <translation>Quillon-Datei kann nicht gewählt werden</translation>
    </message>
    <message>
        <source>Can&apos;t Add Quillon Record</source>
        <translation>Quillon-Datensatz kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>Can&apos;t Delete Saved Record</source>
        <translation>Gespeicherter Datensatz kann nicht gelöscht werden</translation>
    </message>
    <message>
        <source>Can&apos;t Save Quillon File</source>
        <translation>Quillon-Datei kann nicht gespeichert werden</translation>
    </message>
    <message>
        <source>Can&apos;t Add Saved Record</source>
        <translation>Gespeicherter Datensatz kann nicht angelegt werden</translation>
    </message>
</context>
<context>
    <name>ProgramArguments</name>
    <message>
        <source>cannot write %1 to the standard output.</source>
        <translation>kann %1 nicht auf die Standardausgabe schreiben.</translation>
    </message>
    <message>
        <source>the usage</source>
        <translation>die Hilfe zum Aufruf</translation>
    </message>
    <message>
        <source>the version</source>
        <translation>die Version</translation>
    </message>
    <message>
        <source>%1 needs a value.</source>
        <translation>%1 braucht einen Wert.</translation>
    </message>
    <message>
        <source>unknown option %1.</source>
        <translation>unbekannte Option %1.</translation>
    </message>
    <message>
        <source>one portfolio at a time: &quot;%1&quot; is one too many.</source>
        <translation>ein Portfolio auf einmal: &quot;%1&quot; ist eines zu viel.</translation>
    </message>
    <message>
        <source>Usage: quillon [OPTION] [FILE]
Analyse home mortgages and other amortising loans.

FILE is a portfolio (*.tvq) to open; without it Quillon opens the portfolio used
last, or the example portfolio at the first start.

  -h, --help     print this help and exit
      --version  print the version and exit

The toolkit&apos;s own options (-platform NAME, -style NAME, -reverse, ...) work too.
</source>
        <translation>Aufruf: quillon [OPTION] [DATEI]
Hypotheken und andere Tilgungsdarlehen berechnen.

DATEI ist ein zu öffnendes Portfolio (*.tvq); ohne sie öffnet Quillon das zuletzt
benutzte Portfolio, beim ersten Start das Beispiel-Portfolio.

  -h, --help     diese Hilfe ausgeben und beenden
      --version  die Version ausgeben und beenden

Auch die Optionen des Toolkits (-platform NAME, -style NAME, -reverse, ...) wirken.
</translation>
    </message>
</context>
<context>
    <name>ProgressWindow</name>
    <message>
        <source>Progress...</source>
        <translation>Fortschritt...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>% Completed</source>
        <translation>% erledigt</translation>
    </message>
    <message>
        <source>0% Completed</source>
        <translation>0% erledigt</translation>
    </message>
    <message>
        <source>Reading File</source>
        <translation>Datei wird gelesen</translation>
    </message>
</context>
<context>
    <name>RefinanceWindow</name>
    <message>
        <source>Payment</source>
        <translation>Rate</translation>
    </message>
    <message>
        <source>Monthly outlay</source>
        <translation>Monatliche Ausgaben</translation>
    </message>
    <message>
        <source>Interest from the date</source>
        <translation>Zinsen ab dem Datum</translation>
    </message>
    <message>
        <source>Total paid from the date</source>
        <translation>Gezahlt gesamt ab dem Datum</translation>
    </message>
    <message>
        <source>Payments left</source>
        <translation>Verbleibende Zahlungen</translation>
    </message>
    <message>
        <source>Time to pay off</source>
        <translation>Tilgungsdauer</translation>
    </message>
    <message>
        <source>Paid off</source>
        <translation>Abbezahlt</translation>
    </message>
    <message>
        <source>APR</source>
        <translation>Effektivzins</translation>
    </message>
</context>
<context>
    <name>ReportPrinter</name>
    <message>
        <source>The printer could not be started.</source>
        <translation>Der Drucker konnte nicht gestartet werden.</translation>
    </message>
    <message>
        <source>The printer refused a new page.</source>
        <translation>Der Drucker hat eine neue Seite verweigert.</translation>
    </message>
    <message>
        <source>Page %1 of %2</source>
        <translation>Seite %1 von %2</translation>
    </message>
</context>
<context>
    <name>SavingsLine</name>
    <message>
        <source>Extra payments cost %1 more interest</source>
        <translation>Sonderzahlungen kosten %1 mehr Zinsen</translation>
    </message>
    <message>
        <source>Extra payments save %1 interest</source>
        <translation>Sonderzahlungen sparen %1 Zinsen</translation>
    </message>
    <message>
        <source>paid off with as many payments</source>
        <translation>abbezahlt mit ebenso vielen Zahlungen</translation>
    </message>
    <message>
        <source>paid off %1 sooner</source>
        <translation>%1 früher abbezahlt</translation>
    </message>
    <message>
        <source>paid off %1 later</source>
        <translation>%1 später abbezahlt</translation>
    </message>
    <message>
        <source>%1; %2</source>
        <translation>%1; %2</translation>
    </message>
</context>
<context>
    <name>Solving</name>
    <message>
        <source>the payment</source>
        <translation>die Rate</translation>
    </message>
    <message>
        <source>the monthly outlay</source>
        <translation>der monatliche Aufwand</translation>
    </message>
    <message>
        <source>%1 %2 is %3, above %4.</source>
        <translation>%1 beträgt %2 %3, mehr als %4.</translation>
    </message>
    <message>
        <source>Even with no loan</source>
        <translation>Selbst ohne Darlehen</translation>
    </message>
    <message>
        <source>The down payment must be an amount of 0 or more.</source>
        <translation>Die Anzahlung muss ein Betrag von 0 oder mehr sein.</translation>
    </message>
    <message>
        <source>Even at 0 %</source>
        <translation>Selbst bei 0 %</translation>
    </message>
    <message>
        <source>Even over 1 year</source>
        <translation>Selbst über 1 Jahr</translation>
    </message>
    <message>
        <source>Even over %1 years</source>
        <translation>Selbst über %1 Jahre</translation>
    </message>
    <message>
        <source>Nothing to solve for.</source>
        <translation>Nichts zu lösen.</translation>
    </message>
</context>
<context>
    <name>StoreStatus</name>
    <message>
        <source>No error</source>
        <translation>Kein Fehler</translation>
    </message>
    <message>
        <source>File not found</source>
        <translation>Datei nicht gefunden</translation>
    </message>
    <message>
        <source>Access denied</source>
        <translation>Zugriff verweigert</translation>
    </message>
    <message>
        <source>Locked by another program</source>
        <translation>Von einem anderen Programm gesperrt</translation>
    </message>
    <message>
        <source>End of file</source>
        <translation>Dateiende</translation>
    </message>
    <message>
        <source>Record not found</source>
        <translation>Datensatz nicht gefunden</translation>
    </message>
    <message>
        <source>No current record</source>
        <translation>Kein aktueller Datensatz</translation>
    </message>
    <message>
        <source>File not open</source>
        <translation>Datei nicht geöffnet</translation>
    </message>
    <message>
        <source>File is open read-only</source>
        <translation>Datei ist schreibgeschützt geöffnet</translation>
    </message>
    <message>
        <source>Disk full</source>
        <translation>Datenträger voll</translation>
    </message>
    <message>
        <source>File already exists</source>
        <translation>Datei existiert bereits</translation>
    </message>
    <message>
        <source>File already open</source>
        <translation>Datei bereits geöffnet</translation>
    </message>
    <message>
        <source>Transaction already active</source>
        <translation>Transaktion bereits aktiv</translation>
    </message>
    <message>
        <source>No transaction active</source>
        <translation>Keine Transaktion aktiv</translation>
    </message>
    <message>
        <source>Unfinished change: open the file for writing to repair it</source>
        <translation>Unvollendete Änderung: öffnen Sie die Datei zum Schreiben, um sie zu reparieren</translation>
    </message>
    <message>
        <source>Not a portfolio file</source>
        <translation>Keine Portfolio-Datei</translation>
    </message>
    <message>
        <source>Portfolio made by a newer version of Quillon</source>
        <translation>Portfolio aus einer neueren Version von Quillon</translation>
    </message>
    <message>
        <source>File is damaged</source>
        <translation>Datei ist beschädigt</translation>
    </message>
    <message>
        <source>File was moved or deleted while open</source>
        <translation>Datei wurde verschoben oder gelöscht, während sie geöffnet war</translation>
    </message>
    <message>
        <source>Unfinished change not undone</source>
        <translation>Unvollendete Änderung nicht zurückgenommen</translation>
    </message>
    <message>
        <source>The journal beside the file belongs to another file</source>
        <translation>Das Journal neben der Datei gehört zu einer anderen Datei</translation>
    </message>
    <message>
        <source>No record positions left: open the portfolio again, or Save As, to renumber its records</source>
        <translation>Keine Datensatzpositionen mehr frei: öffnen Sie das Portfolio erneut oder speichern Sie es unter, um seine Datensätze neu zu nummerieren</translation>
    </message>
    <message>
        <source>Unfinished change not undone: no copy could be kept in the backup folder</source>
        <translation>Unvollendete Änderung nicht zurückgenommen: im Sicherungsordner konnte keine Kopie aufbewahrt werden</translation>
    </message>
    <message>
        <source>File system error</source>
        <translation>Fehler des Dateisystems</translation>
    </message>
</context>
<context>
    <name>Warnings</name>
    <message>
        <source>Invalid File</source>
        <translation>Ungültige Datei</translation>
    </message>
    <message>
        <source>Error: (%1) accessing %2.  Press OK to end this application.</source>
        <translation>Fehler: (%1) beim Zugriff auf %2.  Drücken Sie OK, um das Programm zu beenden.</translation>
    </message>
    <message>
        <source>Invalid File!</source>
        <translation>Ungültige Datei!</translation>
    </message>
    <message>
        <source>Invalid Key</source>
        <translation>Ungültiger Schlüssel</translation>
    </message>
    <message>
        <source>%1 key file is invalid.  Do you want to rebuild the key?</source>
        <translation>Die Schlüsseldatei von %1 ist ungültig.  Wollen Sie den Schlüssel neu aufbauen?</translation>
    </message>
    <message>
        <source>Invalid Key!</source>
        <translation>Ungültiger Schlüssel!</translation>
    </message>
    <message>
        <source>Key Rebuild Error</source>
        <translation>Fehler beim Neuaufbau des Schlüssels</translation>
    </message>
    <message>
        <source>Error: (%1) repairing key for %2.  Press OK to end this application.</source>
        <translation>Fehler: (%1) beim Reparieren des Schlüssels von %2.  Drücken Sie OK, um das Programm zu beenden.</translation>
    </message>
    <message>
        <source>Error Rebuilding Key!</source>
        <translation>Fehler beim Neuaufbau des Schlüssels!</translation>
    </message>
    <message>
        <source>File Creation Error</source>
        <translation>Fehler beim Erstellen der Datei</translation>
    </message>
    <message>
        <source>Error: (%1) creating %2.  Press OK to end this application.</source>
        <translation>Fehler: (%1) beim Erstellen von %2.  Drücken Sie OK, um das Programm zu beenden.</translation>
    </message>
    <message>
        <source>File Creation Error!</source>
        <translation>Fehler beim Erstellen der Datei!</translation>
    </message>
    <message>
        <source>Error: (%1) opening created file:%2.  Press OK to end this application.</source>
        <translation>Fehler: (%1) beim Öffnen der erstellten Datei:%2.  Drücken Sie OK, um das Programm zu beenden.</translation>
    </message>
    <message>
        <source>Procedure not defined</source>
        <translation>Prozedur nicht definiert</translation>
    </message>
    <message>
        <source>The Procedure %1 has not been defined.</source>
        <translation>Die Prozedur %1 ist nicht definiert.</translation>
    </message>
    <message>
        <source>Record Retrieval Error</source>
        <translation>Fehler beim Lesen des Datensatzes</translation>
    </message>
    <message>
        <source>Unable to read keyed record.  Error: %1.  Insert Aborted</source>
        <translation>Der Datensatz kann nicht über seinen Schlüssel gelesen werden.  Fehler: %1.  Einfügen abgebrochen</translation>
    </message>
    <message>
        <source>Range Error</source>
        <translation>Bereichsfehler</translation>
    </message>
    <message>
        <source>The value of %1 must be lower than %2.</source>
        <translation>Der Wert von %1 muss kleiner als %2 sein.</translation>
    </message>
    <message>
        <source>The value of %1 must be higher than %2.</source>
        <translation>Der Wert von %1 muss größer als %2 sein.</translation>
    </message>
    <message>
        <source>The value of %1 must be between %2.</source>
        <translation>Der Wert von %1 muss zwischen %2 liegen.</translation>
    </message>
    <message>
        <source>Field Contents Error</source>
        <translation>Fehler im Feldinhalt</translation>
    </message>
    <message>
        <source>The value for %1 must be found in the %2 file.</source>
        <translation>Der Wert für %1 muss in der Datei %2 vorkommen.</translation>
    </message>
    <message>
        <source>Referential Integrity Update Error</source>
        <translation>Fehler der referenziellen Integrität beim Ändern</translation>
    </message>
    <message>
        <source>This record is referenced from the file %1.  Linking field(s) have been restricted from change and have been reset to original values.</source>
        <translation>Auf diesen Datensatz verweist die Datei %1.  Die verknüpfenden Felder dürfen nicht geändert werden und wurden auf ihre ursprünglichen Werte zurückgesetzt.</translation>
    </message>
    <message>
        <source>Referential Integrity Delete Error</source>
        <translation>Fehler der referenziellen Integrität beim Löschen</translation>
    </message>
    <message>
        <source>This record is referenced from the file %1.  This record cannot be deleted while these references exist.</source>
        <translation>Auf diesen Datensatz verweist die Datei %1.  Er kann nicht gelöscht werden, solange diese Verweise bestehen.</translation>
    </message>
    <message>
        <source>Record Insert Error</source>
        <translation>Fehler beim Einfügen des Datensatzes</translation>
    </message>
    <message>
        <source>An error was experienced during the update of record.  Error: %1.</source>
        <translation>Beim Aktualisieren des Datensatzes ist ein Fehler aufgetreten.  Fehler: %1.</translation>
    </message>
    <message>
        <source>Update Operation Error</source>
        <translation>Fehler beim Aktualisieren</translation>
    </message>
    <message>
        <source>This record was changed by another station.</source>
        <translation>Dieser Datensatz wurde an einem anderen Arbeitsplatz geändert.</translation>
    </message>
    <message>
        <source>An error (%1) was experienced when attempting to update a record from the file.  Probable Cause: %2.</source>
        <translation>Beim Aktualisieren eines Datensatzes der Datei ist ein Fehler (%1) aufgetreten.  Wahrscheinliche Ursache: %2.</translation>
    </message>
    <message>
        <source>Record Update Error</source>
        <translation>Fehler beim Ändern des Datensatzes</translation>
    </message>
    <message>
        <source>An error was experienced changing this record.  Do you want to try to save again?</source>
        <translation>Beim Ändern dieses Datensatzes ist ein Fehler aufgetreten.  Wollen Sie erneut versuchen zu speichern?</translation>
    </message>
    <message>
        <source>Delete Operation Error</source>
        <translation>Fehler beim Löschen</translation>
    </message>
    <message>
        <source>An error (%1) was experienced when attempting to delete a record from the file %2.</source>
        <translation>Beim Löschen eines Datensatzes aus der Datei %2 ist ein Fehler (%1) aufgetreten.</translation>
    </message>
    <message>
        <source>An error was experienced deleting this record.  Do you want to try to save again?</source>
        <translation>Beim Löschen dieses Datensatzes ist ein Fehler aufgetreten.  Wollen Sie erneut versuchen zu speichern?</translation>
    </message>
    <message>
        <source>Invalid Request</source>
        <translation>Ungültige Anforderung</translation>
    </message>
    <message>
        <source>This procedure was called to insert a record, however inserts are not allowed for this procedure.  Press OK to return to the calling procedure</source>
        <translation>Diese Prozedur wurde zum Einfügen eines Datensatzes aufgerufen, Einfügen ist in ihr aber nicht erlaubt.  Drücken Sie OK, um zur aufrufenden Prozedur zurückzukehren</translation>
    </message>
    <message>
        <source>This procedure was called to change a record, however changes are not allowed for this procedure.  Press OK to return to the calling procedure</source>
        <translation>Diese Prozedur wurde zum Ändern eines Datensatzes aufgerufen, Ändern ist in ihr aber nicht erlaubt.  Drücken Sie OK, um zur aufrufenden Prozedur zurückzukehren</translation>
    </message>
    <message>
        <source>This procedure was called to delete a record, however deletions are not allowed for this procedure.  Press OK to return to the calling procedure</source>
        <translation>Diese Prozedur wurde zum Löschen eines Datensatzes aufgerufen, Löschen ist in ihr aber nicht erlaubt.  Drücken Sie OK, um zur aufrufenden Prozedur zurückzukehren</translation>
    </message>
    <message>
        <source>File Creation Not Allowed</source>
        <translation>Erstellen der Datei nicht erlaubt</translation>
    </message>
    <message>
        <source>The File %1was not found, and creation of the file is not allowed.  Press OK to end this application.</source>
        <translation>Die Datei %1wurde nicht gefunden, und sie darf nicht erstellt werden.  Drücken Sie OK, um das Programm zu beenden.</translation>
    </message>
    <message>
        <source>Update Cancelled</source>
        <translation>Änderung abgebrochen</translation>
    </message>
    <message>
        <source>Are you sure you want to cancel?</source>
        <translation>Wollen Sie wirklich abbrechen?</translation>
    </message>
    <message>
        <source>Duplicate Key Error</source>
        <translation>Doppelter Schlüssel</translation>
    </message>
    <message>
        <source>Adding this record creates a duplicate entry for the key:%1</source>
        <translation>Dieser Datensatz ergäbe einen doppelten Eintrag für den Schlüssel:%1</translation>
    </message>
    <message>
        <source>Auto Increment Error</source>
        <translation>Fehler bei der automatischen Nummerierung</translation>
    </message>
    <message>
        <source>Attempts to automatically number this record have failed.  Error: %1.</source>
        <translation>Die automatische Nummerierung dieses Datensatzes ist fehlgeschlagen.  Fehler: %1.</translation>
    </message>
    <message>
        <source>File Load Error</source>
        <translation>Fehler beim Laden der Datei</translation>
    </message>
    <message>
        <source>%1 File Load Error.  Error: %2.</source>
        <translation>%1: Fehler beim Laden der Datei.  Fehler: %2.</translation>
    </message>
    <message>
        <source>Cancel Request</source>
        <translation>Abbruch anfordern</translation>
    </message>
    <message>
        <source>Are you certain you want to stop loading %1?</source>
        <translation>Wollen Sie das Laden von %1 wirklich abbrechen?</translation>
    </message>
    <message>
        <source>%1 File Load Error.  The file you&apos;ve requested contains no text.</source>
        <translation>%1: Fehler beim Laden der Datei.  Die angeforderte Datei enthält keinen Text.</translation>
    </message>
    <message>
        <source>End of File Error</source>
        <translation>Dateiende erreicht</translation>
    </message>
    <message>
        <source>The end of the viewed file was encountered.  Do you want to start again from the beginning?</source>
        <translation>Das Ende der angezeigten Datei ist erreicht.  Wollen Sie wieder am Anfang beginnen?</translation>
    </message>
    <message>
        <source>Beginning of File Error</source>
        <translation>Dateianfang erreicht</translation>
    </message>
    <message>
        <source>The beginning of the viewed file was encountered.  Do you want to start again from the end of the file?</source>
        <translation>Der Anfang der angezeigten Datei ist erreicht.  Wollen Sie wieder am Ende der Datei beginnen?</translation>
    </message>
    <message>
        <source>File Access Error</source>
        <translation>Fehler beim Dateizugriff</translation>
    </message>
    <message>
        <source>File (%1) could not be opened.  Error: %2.</source>
        <translation>Die Datei (%1) konnte nicht geöffnet werden.  Fehler: %2.</translation>
    </message>
    <message>
        <source>Process PUT Error</source>
        <translation>Fehler beim Speichern (PUT)</translation>
    </message>
    <message>
        <source>An error was experienced when making changes to the %1 file.  Error: %2</source>
        <translation>Beim Ändern der Datei %1 ist ein Fehler aufgetreten.  Fehler: %2</translation>
    </message>
    <message>
        <source>Process DELETE Error</source>
        <translation>Fehler beim Löschen (DELETE)</translation>
    </message>
    <message>
        <source>An error was experienced when deleting a record from the %1 file.  Error: %2</source>
        <translation>Beim Löschen eines Datensatzes aus der Datei %1 ist ein Fehler aufgetreten.  Fehler: %2</translation>
    </message>
    <message>
        <source>Confirm Delete</source>
        <translation>Löschen bestätigen</translation>
    </message>
    <message>
        <source>You&apos;ve selected to delete the highlighted record.  Press OK to confirm deletion of this record.</source>
        <translation>Sie haben gewählt, den markierten Datensatz zu löschen.  Drücken Sie OK, um das Löschen zu bestätigen.</translation>
    </message>
    <message>
        <source>Do you want to save the changes to this record?</source>
        <translation>Wollen Sie die Änderungen an diesem Datensatz speichern?</translation>
    </message>
    <message>
        <source>Transaction Framing Error</source>
        <translation>Fehler beim Rahmen der Transaktion</translation>
    </message>
    <message>
        <source>Error: (%1) attempting to frame the %2 transaction on %3.  %4 transaction cancelled.</source>
        <translation>Fehler: (%1) beim Versuch, die Transaktion %2 auf %3 zu rahmen.  Transaktion %4 abgebrochen.</translation>
    </message>
    <message>
        <source>Error: (%1) attempting to access a record from the %2 file.  Returning to previous window.</source>
        <translation>Fehler: (%1) beim Zugriff auf einen Datensatz der Datei %2.  Zurück zum vorigen Fenster.</translation>
    </message>
    <message>
        <source>View Open Error</source>
        <translation>Fehler beim Öffnen der Ansicht</translation>
    </message>
    <message>
        <source>Error: (%1) attempting to open the current VIEW. Filter and Range Limits ignored.</source>
        <translation>Fehler: (%1) beim Öffnen der aktuellen Ansicht (VIEW). Filter und Bereichsgrenzen werden übergangen.</translation>
    </message>
    <message>
        <source>Record Added</source>
        <translation>Datensatz angelegt</translation>
    </message>
    <message>
        <source>This record has been added to the file. Do you want to add another record?</source>
        <translation>Dieser Datensatz wurde der Datei hinzugefügt. Wollen Sie einen weiteren anlegen?</translation>
    </message>
    <message>
        <source>Record Was Not Updated</source>
        <translation>Datensatz wurde nicht aktualisiert</translation>
    </message>
    <message>
        <source>This record was changed by another station. Those changes will now be displayed. Use the Ditto Button or Ctrl+&apos; to recall your changes.</source>
        <translation>Dieser Datensatz wurde an einem anderen Arbeitsplatz geändert. Diese Änderungen werden jetzt angezeigt. Mit der Ditto-Schaltfläche oder Strg+&apos; holen Sie Ihre Änderungen zurück.</translation>
    </message>
    <message>
        <source>Halt</source>
        <translation>Abbruch</translation>
    </message>
</context>
<context>
    <name>quillon</name>
    <message>
        <source>Cost from the refinance date</source>
        <translation>Kosten ab dem Umschuldungsdatum</translation>
    </message>
    <message>
        <source>Old loan</source>
        <translation>Altes Darlehen</translation>
    </message>
    <message>
        <source>New loan</source>
        <translation>Neues Darlehen</translation>
    </message>
    <message>
        <source>Years from %1</source>
        <translation>Jahre ab %1</translation>
    </message>
    <message>
        <source>Paid</source>
        <translation>Gezahlt</translation>
    </message>
    <message>
        <source>Break-even</source>
        <translation>Gewinnschwelle</translation>
    </message>
    <message>
        <source>Cost from %1: old loan %2, new loan %3 by their last payments</source>
        <translation>Kosten ab %1: altes Darlehen %2, neues Darlehen %3 bis zu ihren letzten Zahlungen</translation>
    </message>
    <message>
        <source>; break-even at payment %1 (%2).</source>
        <translation>; Gewinnschwelle bei Zahlung %1 (%2).</translation>
    </message>
    <message>
        <source>; no break-even within the old loan&apos;s term.</source>
        <translation>; keine Gewinnschwelle innerhalb der Laufzeit des alten Darlehens.</translation>
    </message>
</context>
<context>
    <name>quillon::AmortWindow</name>
    <message>
        <source>Rate change</source>
        <translation>Zinsänderung</translation>
    </message>
</context>
<context>
    <name>quillon::ChartsWindow</name>
    <message>
        <source>Payment and &amp;rate</source>
        <translation>Rate und &amp;Zinssatz</translation>
    </message>
    <message>
        <source>Save Image</source>
        <translation>Bild speichern</translation>
    </message>
    <message>
        <source>PNG image (*.png);;SVG image (*.svg)</source>
        <translation>PNG-Bild (*.png);;SVG-Bild (*.svg)</translation>
    </message>
    <message>
        <source>Calendar years</source>
        <translation>Kalenderjahre</translation>
    </message>
    <message>
        <source>By l&amp;oan year</source>
        <translation>Nach &amp;Darlehensjahr</translation>
    </message>
    <message>
        <source>By ca&amp;lendar year</source>
        <translation>Nach &amp;Kalenderjahr</translation>
    </message>
    <message>
        <source>No calendar years: the loan has no date of its first payment.</source>
        <translation>Keine Kalenderjahre: das Darlehen hat kein Datum der ersten Zahlung.</translation>
    </message>
</context>
<context>
    <name>quillon::ExtraPaymentsWindow</name>
    <message>
        <source>No payment before the final one is covered: nothing changes.</source>
        <translation>Keine Zahlung vor der letzten ist erfasst: nichts ändert sich.</translation>
    </message>
    <message>
        <source>1 payment changes:</source>
        <translation>1 Zahlung ändert sich:</translation>
    </message>
    <message>
        <source>%1 payments change:</source>
        <translation>%1 Zahlungen ändern sich:</translation>
    </message>
    <message>
        <source>From payment number</source>
        <translation>Ab Zahlungsnummer</translation>
    </message>
    <message>
        <source>From date</source>
        <translation>Ab Datum</translation>
    </message>
    <message>
        <source>To payment number</source>
        <translation>Bis Zahlungsnummer</translation>
    </message>
    <message>
        <source>To date</source>
        <translation>Bis Datum</translation>
    </message>
    <message>
        <source>Payments the rule changes</source>
        <translation>Zahlungen, die die Regel ändert</translation>
    </message>
</context>
<context>
    <name>quillon::HelpWindow</name>
    <message>
        <source>Quillon Help</source>
        <translation>Quillon-Hilfe</translation>
    </message>
    <message>
        <source>Search for a word</source>
        <translation>Nach einem Wort suchen</translation>
    </message>
    <message>
        <source>&amp;Contents</source>
        <translation>&amp;Inhalt</translation>
    </message>
    <message>
        <source>&amp;Search:</source>
        <translation>&amp;Suchen:</translation>
    </message>
    <message>
        <source>There is no help topic &quot;%1&quot;; here are the contents.</source>
        <translation>Es gibt kein Hilfethema „%1“; hier ist der Inhalt.</translation>
    </message>
    <message>
        <source>No topic holds &quot;%1&quot;.</source>
        <translation>Kein Thema enthält „%1“.</translation>
    </message>
    <message>
        <source>One topic holds &quot;%1&quot;.</source>
        <translation>Ein Thema enthält „%1“.</translation>
    </message>
    <message>
        <source>%1 topics hold &quot;%2&quot;.</source>
        <translation>%1 Themen enthalten „%2“.</translation>
    </message>
    <message>
        <source>Help topic</source>
        <translation>Hilfethema</translation>
    </message>
    <message>
        <source>Topics found</source>
        <translation>Gefundene Themen</translation>
    </message>
</context>
<context>
    <name>quillon::MainWindow</name>
    <message>
        <source>Savings</source>
        <translation>Ersparnis</translation>
    </message>
    <message>
        <source>PMI end</source>
        <translation>Ende der PMI</translation>
    </message>
    <message>
        <source>Save a &amp;Copy…</source>
        <translation>&amp;Kopie speichern…</translation>
    </message>
    <message>
        <source>Save the portfolio under another name, as one you can change</source>
        <translation>Das Portfolio unter anderem Namen speichern, als eines, das Sie ändern können</translation>
    </message>
    <message>
        <source>Choose the compounding from the list (%1), or leave it blank for monthly.</source>
        <translation>Wählen Sie die Verrechnung aus der Liste (%1), oder lassen Sie sie leer für monatlich.</translation>
    </message>
    <message>
        <source>Create a New Quillon File</source>
        <translation>Neue Quillon-Datei erstellen</translation>
    </message>
    <message>
        <source>Open a Different Quillon File</source>
        <translation>Eine andere Quillon-Datei öffnen</translation>
    </message>
    <message>
        <source>Save Quillon File As ...</source>
        <translation>Quillon-Datei speichern unter ...</translation>
    </message>
    <message>
        <source>Export the Schedule as CSV</source>
        <translation>Zahlungsplan als CSV exportieren</translation>
    </message>
    <message>
        <source>Save changes to “%1”?</source>
        <translation>Änderungen an „%1“ speichern?</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>&amp;Discard</source>
        <translation>&amp;Verwerfen</translation>
    </message>
    <message>
        <source>Recent list unavailable: %1</source>
        <translation>Liste der zuletzt geöffneten nicht verfügbar: %1</translation>
    </message>
    <message>
        <source>No Recent Portfolios</source>
        <translation>Keine zuletzt geöffneten Portfolios</translation>
    </message>
    <message>
        <source>&amp;Clear List</source>
        <translation>Liste &amp;leeren</translation>
    </message>
    <message>
        <source>Interest this year</source>
        <translation>Zinsen in diesem Jahr</translation>
    </message>
    <message>
        <source>No payment falls in %1.</source>
        <translation>In %1 fällt keine Zahlung.</translation>
    </message>
    <message>
        <source>Interest paid in %1: %2</source>
        <translation>In %1 gezahlte Zinsen: %2</translation>
    </message>
    <message>
        <source>Rate changes</source>
        <translation>Zinsänderungen</translation>
    </message>
</context>
<context>
    <name>quillon::PaymentTableWindow</name>
    <message>
        <source>Discard the changes to the payments?</source>
        <translation>Die Änderungen an den Zahlungen verwerfen?</translation>
    </message>
    <message>
        <source>&amp;Discard</source>
        <translation>&amp;Verwerfen</translation>
    </message>
    <message>
        <source>&amp;Keep Editing</source>
        <translation>&amp;Weiter bearbeiten</translation>
    </message>
</context>
<context>
    <name>quillon::RateChangesWindow</name>
    <message>
        <source>&amp;Adjustable rate</source>
        <translation>&amp;Variabler Zins</translation>
    </message>
    <message>
        <source>Rate Changes</source>
        <translation>Zinsänderungen</translation>
    </message>
    <message>
        <source>Stays as typed</source>
        <translation>Bleibt wie eingegeben</translation>
    </message>
    <message>
        <source>Moves by points at each adjustment</source>
        <translation>Ändert sich bei jeder Anpassung um Punkte</translation>
    </message>
    <message>
        <source>Worst case: rises by the caps</source>
        <translation>Ungünstigster Fall: steigt um die Obergrenzen</translation>
    </message>
    <message>
        <source>the margin</source>
        <translation>die Marge</translation>
    </message>
    <message>
        <source>Changes the plan makes</source>
        <translation>Änderungen aus dem Plan</translation>
    </message>
    <message>
        <source>From payment or date</source>
        <translation>Ab Zahlung oder Datum</translation>
    </message>
    <message>
        <source>Rate %</source>
        <translation>Zins %</translation>
    </message>
    <message>
        <source>Rate changes</source>
        <translation>Zinsänderungen</translation>
    </message>
    <message>
        <source>Adjustable-rate plan</source>
        <translation>Variabler Zinsplan</translation>
    </message>
    <message>
        <source>&amp;Fixed years:</source>
        <translation>&amp;Festzins (Jahre):</translation>
    </message>
    <message>
        <source>Adjusts every (&amp;months):</source>
        <translation>Anpassung alle (&amp;Monate):</translation>
    </message>
    <message>
        <source>&amp;Index %:</source>
        <translation>&amp;Index %:</translation>
    </message>
    <message>
        <source>Mar&amp;gin %:</source>
        <translation>Mar&amp;ge %:</translation>
    </message>
    <message>
        <source>First ca&amp;p (points):</source>
        <translation>Erste Ober&amp;grenze (Punkte):</translation>
    </message>
    <message>
        <source>&amp;Each later cap (points):</source>
        <translation>&amp;Jede spätere Obergrenze (Punkte):</translation>
    </message>
    <message>
        <source>&amp;Lifetime cap (points):</source>
        <translation>Gesamt&amp;obergrenze (Punkte):</translation>
    </message>
    <message>
        <source>Fl&amp;oor %:</source>
        <translation>&amp;Untergrenze %:</translation>
    </message>
    <message>
        <source>The index &amp;path:</source>
        <translation>Verlauf des Inde&amp;x:</translation>
    </message>
    <message>
        <source>Points the index mo&amp;ves by:</source>
        <translation>Punkte, um die sich der Index än&amp;dert:</translation>
    </message>
    <message>
        <source>The fully indexed rate is index + margin, rounded to the nearest 1/8 %, as lenders round it.</source>
        <translation>Der voll indexierte Zins ist Index + Marge, auf das nächste 1/8 % gerundet, wie Kreditgeber runden.</translation>
    </message>
    <message>
        <source>Changes the plan makes:</source>
        <translation>Änderungen aus dem Plan:</translation>
    </message>
    <message>
        <source>The loan&apos;s own changes</source>
        <translation>Eigene Änderungen des Darlehens</translation>
    </message>
    <message>
        <source>A&amp;dd</source>
        <translation>&amp;Hinzufügen</translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation>&amp;Entfernen</translation>
    </message>
    <message>
        <source>Of two changes on one payment the later in the list counts, and a change here wins over the plan&apos;s.</source>
        <translation>Von zwei Änderungen bei einer Zahlung gilt die spätere in der Liste, und eine Änderung hier geht der des Plans vor.</translation>
    </message>
    <message>
        <source>Payment %1</source>
        <translation>Zahlung %1</translation>
    </message>
    <message>
        <source>Payment %1 (%2)</source>
        <translation>Zahlung %1 (%2)</translation>
    </message>
    <message>
        <source>%1: %2 %</source>
        <translation>%1: %2 %</translation>
    </message>
    <message>
        <source>Fixed years</source>
        <translation>Festzins (Jahre)</translation>
    </message>
    <message>
        <source>Adjusts every (months)</source>
        <translation>Anpassung alle (Monate)</translation>
    </message>
    <message>
        <source>Index</source>
        <translation>Index</translation>
    </message>
    <message>
        <source>Margin</source>
        <translation>Marge</translation>
    </message>
    <message>
        <source>First cap</source>
        <translation>Erste Obergrenze</translation>
    </message>
    <message>
        <source>Each later cap</source>
        <translation>Jede spätere Obergrenze</translation>
    </message>
    <message>
        <source>Lifetime cap</source>
        <translation>Gesamtobergrenze</translation>
    </message>
    <message>
        <source>Points the index moves by</source>
        <translation>Punkte, um die sich der Index ändert</translation>
    </message>
    <message>
        <source>Floor</source>
        <translation>Untergrenze</translation>
    </message>
    <message>
        <source>Rate</source>
        <translation>Zins</translation>
    </message>
</context>
<context>
    <name>quillon::RefinanceWindow</name>
    <message>
        <source>Add as &amp;New Loan</source>
        <translation>Als &amp;neues Darlehen anlegen</translation>
    </message>
    <message>
        <source>Refinance</source>
        <translation>Umschulden</translation>
    </message>
    <message>
        <source>Closing costs are &amp;finance charges (counted in the APR)</source>
        <translation>Abschlusskosten sind &amp;Finanzierungskosten (im Effektivzins gezählt)</translation>
    </message>
    <message>
        <source>Add the costs to the new &amp;loan (else paid in cash)</source>
        <translation>Die Kosten zum neuen &amp;Darlehen schlagen (sonst bar gezahlt)</translation>
    </message>
    <message>
        <source>Refinance &amp;date:</source>
        <translation>Umschuldungs&amp;datum:</translation>
    </message>
    <message>
        <source>New &amp;rate (%):</source>
        <translation>Neuer &amp;Zinssatz (%):</translation>
    </message>
    <message>
        <source>&amp;Term (years):</source>
        <translation>&amp;Laufzeit (Jahre):</translation>
    </message>
    <message>
        <source>Pay c&amp;ycle:</source>
        <translation>Zahlungs&amp;weise:</translation>
    </message>
    <message>
        <source>C&amp;ompounding:</source>
        <translation>&amp;Verrechnung:</translation>
    </message>
    <message>
        <source>Closing co&amp;sts:</source>
        <translation>Abschluss&amp;kosten:</translation>
    </message>
    <message>
        <source>&amp;Points (% of the new amount):</source>
        <translation>&amp;Punkte (% des neuen Betrags):</translation>
    </message>
    <message>
        <source>Cash o&amp;ut:</source>
        <translation>&amp;Auszahlung:</translation>
    </message>
    <message>
        <source>Old loan from the date</source>
        <translation>Altes Darlehen ab dem Datum</translation>
    </message>
    <message>
        <source>New loan</source>
        <translation>Neues Darlehen</translation>
    </message>
    <message>
        <source>Difference</source>
        <translation>Unterschied</translation>
    </message>
    <message>
        <source>Cost from the refinance date</source>
        <translation>Kosten ab dem Umschuldungsdatum</translation>
    </message>
    <message>
        <source>&amp;Refinance</source>
        <translation>&amp;Umschulden</translation>
    </message>
    <message>
        <source>Add the new loan to the portfolio and show it</source>
        <translation>Das neue Darlehen ins Portfolio aufnehmen und zeigen</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Schließen</translation>
    </message>
    <message>
        <source>The cumulative cost of both loans, drawn once the refinance can be figured.</source>
        <translation>Die aufsummierten Kosten beider Darlehen, gezeichnet, sobald sich die Umschuldung berechnen lässt.</translation>
    </message>
    <message>
        <source>Enter the refinance date, such as 1/01/2027.</source>
        <translation>Geben Sie das Umschuldungsdatum ein, etwa 1/01/2027.</translation>
    </message>
    <message>
        <source>The new rate must be 0 % or more.</source>
        <translation>Der neue Zinssatz muss 0 % oder mehr sein.</translation>
    </message>
    <message>
        <source>The new term must be 1 year or more.</source>
        <translation>Die neue Laufzeit muss 1 Jahr oder mehr sein.</translation>
    </message>
    <message>
        <source>The closing costs must be an amount of 0 or more.</source>
        <translation>Die Abschlusskosten müssen ein Betrag von 0 oder mehr sein.</translation>
    </message>
    <message>
        <source>The points must be 0 % or more.</source>
        <translation>Die Punkte müssen 0 % oder mehr sein.</translation>
    </message>
    <message>
        <source>The cash out must be an amount of 0 or more.</source>
        <translation>Die Auszahlung muss ein Betrag von 0 oder mehr sein.</translation>
    </message>
    <message>
        <source>Principal owed on %1: %2, after 1 payment of the old loan.</source>
        <translation>Geschuldetes Kapital am %1: %2, nach 1 Zahlung des alten Darlehens.</translation>
    </message>
    <message>
        <source>Principal owed on %1: %2, after %3 payments of the old loan.</source>
        <translation>Geschuldetes Kapital am %1: %2, nach %3 Zahlungen des alten Darlehens.</translation>
    </message>
    <message>
        <source>New amount: %1 (cash out %2, costs added %3); amount financed %4.</source>
        <translation>Neuer Betrag: %1 (Auszahlung %2, aufgeschlagene Kosten %3); finanzierter Betrag %4.</translation>
    </message>
    <message>
        <source>Costs: points %1, closing costs %2; paid in cash %3. First new payment %4.</source>
        <translation>Kosten: Punkte %1, Abschlusskosten %2; bar gezahlt %3. Erste neue Zahlung %4.</translation>
    </message>
    <message>
        <source>Break-even: payment %1 (%2), %3 saved.</source>
        <translation>Gewinnschwelle: Zahlung %1 (%2), %3 gespart.</translation>
    </message>
    <message>
        <source>Break-even: never within the old loan&apos;s remaining term.</source>
        <translation>Gewinnschwelle: nie innerhalb der Restlaufzeit des alten Darlehens.</translation>
    </message>
</context>
<context>
    <name>quillon::RestoreBackupWindow</name>
    <message>
        <source>%1 KB</source>
        <translation>%1 KB</translation>
    </message>
    <message>
        <source>%1 MB</source>
        <translation>%1 MB</translation>
    </message>
    <message>
        <source>with the unfinished change it had</source>
        <translation>mit der unvollendeten Änderung, die es hatte</translation>
    </message>
    <message>
        <source>Restore Backup</source>
        <translation>Sicherung wiederherstellen</translation>
    </message>
    <message>
        <source>No backups have been kept in %1 yet.</source>
        <translation>In %1 wurden noch keine Sicherungen aufbewahrt.</translation>
    </message>
    <message>
        <source>Backups kept in %1, the newest first. The one chosen is opened as a copy in the documents folder; the backup and its portfolio stay as they are.</source>
        <translation>In %1 aufbewahrte Sicherungen, die neueste zuerst. Die gewählte wird als Kopie im Dokumentenordner geöffnet; die Sicherung und ihr Portfolio bleiben, wie sie sind.</translation>
    </message>
    <message>
        <source>Backups</source>
        <translation>Sicherungen</translation>
    </message>
    <message>
        <source>&amp;Open a Copy</source>
        <translation>Eine Kopie &amp;öffnen</translation>
    </message>
</context>
<context>
    <name>quillon::SolveWindow</name>
    <message>
        <source>&amp;Use</source>
        <translation>&amp;Übernehmen</translation>
    </message>
    <message>
        <source>Solve For</source>
        <translation>Zielwert suchen</translation>
    </message>
    <message>
        <source>Loan amount</source>
        <translation>Darlehensbetrag</translation>
    </message>
    <message>
        <source>Term (years)</source>
        <translation>Laufzeit (Jahre)</translation>
    </message>
    <message>
        <source>Interest rate</source>
        <translation>Zinssatz</translation>
    </message>
    <message>
        <source>Payment</source>
        <translation>Rate</translation>
    </message>
    <message>
        <source>Monthly outlay</source>
        <translation>Monatliche Ausgaben</translation>
    </message>
    <message>
        <source>such as 2000.00</source>
        <translation>etwa 2000.00</translation>
    </message>
    <message>
        <source>blank: solve for the loan amount</source>
        <translation>leer: nach dem Darlehensbetrag lösen</translation>
    </message>
    <message>
        <source>Give a down payment to find the price of the home the budget affords: its loan is the price less the down payment, its home value the price.</source>
        <translation>Geben Sie eine Anzahlung an, um den Preis des Hauses zu finden, den das Budget erlaubt: sein Darlehen ist der Preis abzüglich der Anzahlung, sein Wert der Preis.</translation>
    </message>
    <message>
        <source>Solve &amp;for:</source>
        <translation>Lösen &amp;nach:</translation>
    </message>
    <message>
        <source>&amp;Keep within:</source>
        <translation>&amp;Einhalten:</translation>
    </message>
    <message>
        <source>&amp;Budget:</source>
        <translation>&amp;Budget:</translation>
    </message>
    <message>
        <source>&amp;Down payment:</source>
        <translation>&amp;Anzahlung:</translation>
    </message>
    <message>
        <source>&amp;Solve</source>
        <translation>&amp;Lösen</translation>
    </message>
    <message>
        <source>Put the solved figure into its entry and calculate</source>
        <translation>Den gefundenen Wert in sein Feld übernehmen und berechnen</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Schließen</translation>
    </message>
    <message>
        <source>Enter the budget as an amount of 0 or more, such as 2000.00.</source>
        <translation>Geben Sie das Budget als Betrag von 0 oder mehr ein, etwa 2000.00.</translation>
    </message>
    <message>
        <source>Enter the down payment as an amount of 0 or more, or leave it blank.</source>
        <translation>Geben Sie die Anzahlung als Betrag von 0 oder mehr ein, oder lassen Sie sie leer.</translation>
    </message>
    <message>
        <source>Home price: %1 (loan %2)</source>
        <translation>Hauspreis: %1 (Darlehen %2)</translation>
    </message>
    <message>
        <source>Largest loan amount: %1</source>
        <translation>Größter Darlehensbetrag: %1</translation>
    </message>
    <message>
        <source>Shortest term: 1 year</source>
        <translation>Kürzeste Laufzeit: 1 Jahr</translation>
    </message>
    <message>
        <source>Shortest term: %1 years</source>
        <translation>Kürzeste Laufzeit: %1 Jahre</translation>
    </message>
    <message>
        <source>Paying %1 every period pays the loan off in %2 payments.</source>
        <translation>Mit %1 je Periode ist das Darlehen in %2 Zahlungen abbezahlt.</translation>
    </message>
    <message>
        <source>Highest rate: %1 %</source>
        <translation>Höchster Zinssatz: %1 %</translation>
    </message>
    <message>
        <source>Payment: %1</source>
        <translation>Rate: %1</translation>
    </message>
    <message>
        <source>Monthly outlay: %1</source>
        <translation>Monatliche Ausgaben: %1</translation>
    </message>
    <message>
        <source>One cent more</source>
        <translation>Ein Cent mehr</translation>
    </message>
    <message>
        <source>0.001 % more</source>
        <translation>0.001 % mehr</translation>
    </message>
    <message>
        <source>One year shorter</source>
        <translation>Ein Jahr kürzer</translation>
    </message>
    <message>
        <source>%1: %2, above %3.</source>
        <translation>%1: %2, über %3.</translation>
    </message>
    <message>
        <source>Solve For takes a loan whose rate never changes; this loan has rate changes or an adjustable-rate plan.</source>
        <translation>Zielwert suchen rechnet nur mit einem Darlehen, dessen Zinssatz sich nie ändert; dieses Darlehen hat Zinsänderungen oder einen variablen Zinsplan.</translation>
    </message>
</context>
</TS>
