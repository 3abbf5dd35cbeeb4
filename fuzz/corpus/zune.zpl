list.zpl<?zpl version="2.0"?>
<smil><head><meta name="Generator" content="Zune -- 4.8"/></head><body><seq><media src="D:\M\01%20A.mp3" albumTitle="B" trackTitle=""/><media src=" " trackTitle="No src"/><z:media src="x/y.wma" z:trackTitle="Z &#x1F3B9;"/></seq></body></smil>
